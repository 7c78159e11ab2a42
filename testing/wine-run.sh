#!/bin/bash
# Runs one Winelib program under wine64 for CTest:
#   wine-run.sh [--xvfb] [--own-prefix] [--gtest] program.exe.so [args...]
# WINEPREFIX and TAVURO_APP_DIR come from the test's environment. Every
# prefix is a clone of one template prefix per build tree (wine-prefix.sh),
# made once under a lock, so parallel tests do not race on it. Programs
# without a flag share the prefix WINEPREFIX. With --xvfb a private X display
# is started and stopped, and the program gets a fresh prefix (and so a
# wineserver and desktop) of its own: Wine's desktop process takes the
# display of whichever program starts it, so a program without a display, or
# one whose Xvfb has gone, would leave the next windowed program with no
# graphics driver. --own-prefix gives a fresh prefix of its own without a
# display. --gtest (for GoogleTest programs) does not trust the exit code
# alone: the program's list of tests and its XML result must show that
# every listed test ran and none failed (gtest-result.py); a program whose
# run ends early, whatever its exit code, fails.
set -u
xvfb=0
own=0
gtest=0
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) xvfb=1; shift ;;
    --own-prefix) own=1; shift ;;
    --gtest) gtest=1; shift ;;
    *) break ;;
  esac
done
prog="$1"; shift

: "${WINE64:=/usr/lib/wine/wine64}"
: "${WINEPREFIX:?WINEPREFIX must be set}"
: "${TAVURO_APP_DIR:?TAVURO_APP_DIR must be set}"
base="$WINEPREFIX"
if [ $xvfb = 1 ]; then
  WINEPREFIX="$base-x-$(basename "$prog" .exe.so)"
elif [ $own = 1 ]; then
  WINEPREFIX="$base-own-$(basename "$prog" .exe.so)"
fi
export WINEPREFIX WINEDEBUG=-all WINEDLLPATH="${TAVURO_EXTRA_DLLPATH:+$TAVURO_EXTRA_DLLPATH:}$TAVURO_APP_DIR"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
# CTest may be started by hand, outside the scripts that set the locale.
. "$(dirname "$0")/../scripts/utf8-locale.sh"

wineserver_bin="$(dirname "$WINE64")/wineserver"
. "$(dirname "$0")/wine-prefix.sh"
prefix_ensure_template "$base" || exit 1
# A program's own prefix stays locked while it runs, so a second run of the
# same program waits instead of sharing (or removing) it; the shared prefix
# is locked only while it is made. What this script starts does not inherit
# the lock (9>&-): a wineserver that stays would hold it.
exec 9>"$WINEPREFIX.lock"
flock 9
if [ "$WINEPREFIX" = "$base" ]; then
  prefix_ensure_shared "$WINEPREFIX" "$base-template" || exit 1
  flock -u 9
else
  prefix_fresh "$WINEPREFIX" "$base-template" || exit 1
fi
# TAVURO_WINE_UNMANAGED=1: the X11 driver leaves the program's windows
# unmanaged. Without a window manager a managed window is never resized to
# its maximized size on the X side (the driver waits for a manager to do
# it) and is restored again at once.
if [ -n "${TAVURO_WINE_UNMANAGED:-}" ] && [ "$WINEPREFIX" != "$base" ]; then
  printf '\n[Software\\\\Wine\\\\X11 Driver]\n"Managed"="N"\n' >> "$WINEPREFIX/user.reg"
fi

xpid=""
cleanup() {
  if [ -n "$xpid" ]; then
    # The desktop of this prefix belongs to this display: end both together.
    "$wineserver_bin" -k >/dev/null 2>&1
    "$wineserver_bin" -w >/dev/null 2>&1
    kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null
  fi
  return 0
}
trap cleanup EXIT
if [ $xvfb = 1 ]; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp -noreset 7>"$fifo" >/dev/null 2>&1 9>&- &
  xpid=$!
  read -r -t 20 dpy < "$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$dpy"
  # A server left over from an earlier run would still hold an old display.
  "$wineserver_bin" -k >/dev/null 2>&1
  "$wineserver_bin" -w >/dev/null 2>&1
else
  unset DISPLAY
  # Keep one wineserver alive between tests so each start stays fast.
  "$wineserver_bin" -p30 >/dev/null 2>&1 9>&- || true
fi

# Wine's session processes (services, explorer) outlive the program and keep
# whatever stdout they inherit open; give them a file, not CTest's pipe.
log=$(mktemp)
if [ $gtest = 1 ]; then
  for arg in "$@"; do
    case "$arg" in --gtest_list_tests*|--gtest_output*) gtest=0 ;; esac
  done
fi
if [ $gtest = 0 ]; then
  "$WINE64" "$prog" "$@" >"$log" 2>&1 </dev/null 9>&-
  rc=$?
  cat "$log"
  rm -f "$log"
  exit $rc
fi
listing=$(mktemp)
result="$(mktemp -u).xml"
"$WINE64" "$prog" --gtest_list_tests "$@" >"$listing" 2>/dev/null </dev/null 9>&-
"$WINE64" "$prog" --gtest_output="xml:$result" "$@" >"$log" 2>&1 </dev/null 9>&-
rc=$?
cat "$log"
python3 "$(dirname "$0")/gtest-result.py" "$listing" "$result"
checked=$?
rm -f "$log" "$listing" "$result"
[ $rc = 0 ] && rc=$checked
exit $rc
