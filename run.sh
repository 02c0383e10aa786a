#!/usr/bin/env bash
# Installs what is missing, builds optimised, makes the demo content, serves the content server's
# folder on the loopback address and starts the program; the server stops when the program ends.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh" release
bin="$top/build/release/bin"
"$bin/contentgen" "$top/content" "$bin/Data" "$bin/Server" >/dev/null
port=$(sed -n 's/^KY_SERVER_PORT:STRING=//p' "$top/build/release/CMakeCache.txt")
python3 -m http.server "${port:-8765}" --bind 127.0.0.1 --directory "$bin/Server" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
"$bin/KYVARNEL"
