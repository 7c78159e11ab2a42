#!/bin/bash
# Runs the parser fuzz program by hand, with the environment of a test:
#   testing/fuzz/run.sh [--cases N] [--seconds S] [--seed X] [--input a,b] ...
# (ParserFuzz --list names the inputs). The build folder is build/ of the
# tree, or TAVURO_BUILD_DIR.
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${TAVURO_BUILD_DIR:-$root/build}" && pwd)"
export WINEPREFIX="$build/wineprefix" TAVURO_APP_DIR="$build/app" TAVURO_SOURCE_DIR="$root" \
  TAVURO_BINARY_DIR="$build" WINE64="${WINE64:-/usr/lib/wine/wine64}"
exec "$root/testing/wine-run.sh" --xvfb "$build/bin/ParserFuzz.exe.so" "$@"
