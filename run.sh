#!/usr/bin/env bash
# Installs what is missing, builds optimised, makes the demo content and starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh" release
bin="$top/build/release/bin"
# The learning program's window comes with the shell; until then, contentgen lists what it made.
"$bin/contentgen" "$top/content" "$bin/Data"
