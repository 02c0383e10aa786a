#!/usr/bin/env bash
# build.sh KIND [TARGET...]: configures and builds build/KIND (release, asan or fuzz), all of it or
# only the targets named (and what they link). KY_JOBS caps the parallel compiles.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?kind: release, asan or fuzz}
shift
dir="$top/build/$kind"
jobs=${KY_JOBS:-$(nproc)}
case "$kind" in
  release) args=(-DCMAKE_BUILD_TYPE=Release -DKY_TESTS=OFF) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DKY_SANITIZE=ON) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKY_FUZZ=ON
                 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
# These are demo builds: their updater trusts the test key in content/updates, as the demo update
# on ./run.sh's server is signed with it.
args+=(-DKY_DEMO_BUILD=ON)
cmake -S "$top" -B "$dir" -G Ninja "${args[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j "$jobs" "${targets[@]}"
