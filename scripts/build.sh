#!/bin/bash
# Configures and builds the whole tree into build/ (or $TAVURO_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/utf8-locale.sh"
build="${TAVURO_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" -j "${TAVURO_JOBS:-$(nproc)}"
