#!/bin/bash
# The one command that installs what is missing, builds everything and runs
# every test. CTest's own summary line ends the output; the exit code is
# non-zero when anything failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/utf8-locale.sh"
build="${TAVURO_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
ctest --output-on-failure -j "$jobs" "$@"
