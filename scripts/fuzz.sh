#!/usr/bin/env bash
# fuzz.sh TARGET SECONDS: fuzzes one reader with libFuzzer, starting from its corpus.
# Everything the run writes stays in build/fuzz: new inputs in corpus/TARGET, crashes in
# crashes/TARGET. A crash worth keeping is copied into fuzz/corpus/TARGET under a name that
# says its fault, so that the replay test in ctest runs it from then on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target, for example odf_header}
seconds=${2:-60}
"$top/scripts/deps.sh"
"$top/scripts/build.sh" fuzz "fuzz_$target"
work="$top/build/fuzz/corpus/$target"
crashes="$top/build/fuzz/crashes/$target"
mkdir -p "$work" "$crashes"
# libFuzzer writes its own files (fuzz-N.log with -jobs) into the current folder.
cd "$top/build/fuzz"
"$top/build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" \
  -artifact_prefix="$crashes/" "$work" "$top/fuzz/corpus/$target"
