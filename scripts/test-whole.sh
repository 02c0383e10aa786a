#!/usr/bin/env bash
# test-whole.sh [BUILD]: runs every GoogleTest binary of BUILD (build/asan) whole, one process
# each, its tests in a random order, while a program named KYVARNEL from another folder runs, so
# a test that leans on an earlier one, leaves state behind or counts the machine's processes
# fails here though ctest's one process per test hides it. KY_TEST_SEED replays an order.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/asan}
seed=${KY_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
parallel=${KY_TEST_PARALLEL:-$(nproc)}
logs="$build/whole"
rm -rf "$logs"
mkdir -p "$logs"

# The other copy: a sleeping program under the learning program's name, in a folder of its own.
other=$(mktemp -d)
cp /bin/sleep "$other/KYVARNEL"
"$other/KYVARNEL" 3600 &
other_pid=$!
cleanup() {
  kill "$other_pid" 2>/dev/null || true
  wait "$other_pid" 2>/dev/null || true
  rm -rf "$other"
}
trap cleanup EXIT

# Each binary that ctest knows through gtest_discover_tests, with the folder its tests run in.
(cd "$build" && ctest --show-only=json-v1) | python3 -c '
import json, sys
seen = {}
for t in json.load(sys.stdin)["tests"]:
    cmd = t.get("command") or []
    if "--gtest_also_run_disabled_tests" not in cmd:
        continue
    wd = next((p["value"] for p in t.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), "")
    seen.setdefault(cmd[0], wd)
for exe, wd in sorted(seen.items()):
    print(exe + "\t" + wd)
' >"$logs/binaries"
count=$(wc -l <"$logs/binaries")
if [ "$count" -eq 0 ]; then
  echo "no test binaries found in $build" >&2
  exit 1
fi
echo "running $count test binaries whole, shuffled with seed $seed, beside $other/KYVARNEL"

run_one() {
  local exe=$1 dir=$2
  local name=${exe##*/}
  [ -n "$dir" ] || dir=$(dirname "$exe")
  # A binary that hangs fails by name instead of stalling the run.
  if (cd "$dir" && timeout 1500 "$exe" --gtest_shuffle --gtest_random_seed="$KY_WHOLE_SEED" >"$KY_WHOLE_LOGS/$name.log" 2>&1); then
    echo "ok      $name"
  else
    echo "FAILED  $name (see $KY_WHOLE_LOGS/$name.log)"
    return 1
  fi
}
export -f run_one
export KY_WHOLE_SEED=$seed KY_WHOLE_LOGS=$logs

status=0
tr '\t' '\n' <"$logs/binaries" | xargs -d '\n' -n 2 -P "$parallel" bash -c 'run_one "$1" "$2"' _ || status=$?
if [ "$status" -eq 0 ]; then
  echo "$count test binaries passed whole and shuffled (seed $seed)"
else
  echo "a test binary failed whole; replay with KY_TEST_SEED=$seed $0" >&2
  for log in "$logs"/*.log; do
    if grep -q '^\[  FAILED  \]' "$log" || ! grep -q '^\[  PASSED  \]' "$log"; then
      echo "--- ${log##*/}" >&2
      grep '^\[  FAILED  \]' "$log" >&2 || tail -n 40 "$log" >&2
    fi
  done
  exit 1
fi
