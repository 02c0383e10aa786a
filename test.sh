#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test; then builds the fuzz targets with libFuzzer and runs each briefly.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh" asan
# LeakSanitizer's own walk over dynamic TLS crashes on glibc 2.36 for some sets of loaded
# libraries (Qt's plugins among them); leaks are still found without following it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# Qt's own settings (the file dialogs' last folder among them) stay out of the user's home.
export XDG_CONFIG_HOME="$top/build/asan/test-config"
rm -rf "$XDG_CONFIG_HOME"
# A hung test fails by name instead of stalling the run.
(cd "$top/build/asan" && ctest --output-on-failure --timeout 900 -j "$(nproc)")
# Each test binary once more as one process, its tests shuffled, beside another KYVARNEL.
"$top/scripts/test-whole.sh" "$top/build/asan"
# The fuzz targets only, under clang: a reader that no longer builds there, or a crash that a few
# seconds of fuzzing find, fails the run as a test would.
"$top/scripts/build.sh" fuzz fuzz_targets
"$top/scripts/fuzz-all.sh" "${KY_FUZZ_SECONDS:-5}"
