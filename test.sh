#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh" asan
# LeakSanitizer's own walk over dynamic TLS crashes on glibc 2.36 for some sets of loaded
# libraries (Qt's plugins among them); leaks are still found without following it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cd "$top/build/asan"
ctest --output-on-failure -j "$(nproc)"
