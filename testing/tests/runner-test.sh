#!/bin/bash
# The test runner's own test: it passes a GoogleTest program only when the
# program's result shows every listed test run and none failed, whatever
# the exit code says.
#   runner-test.sh <GTestRunFixture.exe.so>
set -u
fixture="$1"
runner="$(dirname "$0")/../wine-run.sh"
failures=0

# mode | extra argument | expected exit (0 or "fail") | text the output must hold
cases=(
  "complete||0|all 3 listed tests ran, none failed"
  "skip||0|1 tests skipped: RunFixture.Second"
  "vanish||fail|GoogleTest wrote no complete result"
  "fail-exit-0||fail|1 tests failed: RunFixture.Second"
  "complete|--gtest_filter=NoSuchTest.*|fail|the program listed no tests to run"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r mode arg expected text <<<"$entry"
  args=()
  [ -n "$arg" ] && args=("$arg")
  output=$(TAVURO_FIXTURE_MODE="$mode" "$runner" --gtest "$fixture" "${args[@]}" 2>&1)
  rc=$?
  outcome=0
  [ $rc != 0 ] && outcome=fail
  if [ "$outcome" != "$expected" ] || ! grep -qF -- "$text" <<<"$output"; then
    echo "FAILED: mode $mode ${arg:-}: exit $rc (expected $expected), output must hold \"$text\":"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok: mode $mode ${arg:-}: exit $rc, \"$text\""
  fi
done
[ $failures = 0 ]
