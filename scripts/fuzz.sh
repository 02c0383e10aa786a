#!/usr/bin/env bash
# fuzz.sh TARGET SECONDS: fuzzes one reader with libFuzzer, starting from its corpus.
# New inputs go to build/fuzz/corpus/TARGET; crashes are written to fuzz/corpus/TARGET so that
# the replay test in ctest runs them from then on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target, for example odf_header}
seconds=${2:-60}
"$top/scripts/deps.sh"
"$top/scripts/build.sh" fuzz
work="$top/build/fuzz/corpus/$target"
mkdir -p "$work"
"$top/build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" \
  -artifact_prefix="$top/fuzz/corpus/$target/crash-" "$work" "$top/fuzz/corpus/$target"
