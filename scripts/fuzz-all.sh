#!/usr/bin/env bash
# fuzz-all.sh SECONDS [PARALLEL]: runs every fuzz target built in build/fuzz for SECONDS each,
# PARALLEL at a time (half the cores by default), from a copy of its corpus. Every target found
# there is run, so a new one needs no change here. Fails, naming them, when a target crashes,
# leaks, hangs or cannot start; what each run wrote stays under build/fuzz/runs/TARGET.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?seconds per target}
parallel=${2:-$(( ($(nproc) + 1) / 2 ))}
bin="$top/build/fuzz/bin"
runs="$top/build/fuzz/runs"
rm -rf "$runs"
mkdir -p "$runs"
shopt -s nullglob
targets=("$bin"/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $bin" >&2
  exit 1
fi

run_one() {
  local exe=$1 seconds=$2 top=$3 runs=$4
  local name=${exe##*/fuzz_}
  local out="$runs/$name"
  mkdir -p "$out/corpus" "$out/crashes"
  local seeds=()
  [ -d "$top/fuzz/corpus/$name" ] && seeds=("$top/fuzz/corpus/$name")
  # A hang of 10 s on one input, or more than 2 GB, counts as a fault like a crash.
  if (cd "$out" && QT_QPA_PLATFORM=offscreen "$exe" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/crashes/" \
        "$out/corpus" "${seeds[@]}" >"$out/log" 2>&1); then
    echo "ok      $name $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/log" | grep -o '[0-9]*$') runs"
  else
    echo "FAILED  $name (see $out/log)"
    return 1
  fi
}
export -f run_one

if printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$top" "$runs"; then
  echo "${#targets[@]} fuzz targets ran ${seconds} s each without a fault"
else
  echo "fuzzing found a fault; the input is in build/fuzz/runs/TARGET/crashes" >&2
  for log in "$runs"/*/log; do
    if ! grep -q 'Done [0-9]* runs' "$log"; then
      echo "--- ${log%/log}" >&2
      tail -n 40 "$log" >&2
    fi
  done
  exit 1
fi
