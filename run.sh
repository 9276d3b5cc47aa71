#!/usr/bin/env bash
# Builds the game (release configuration) and runs it; arguments go to the game (e.g. --headless).
# ./run.sh --web [--port N] builds the browser version and serves it on this machine's loopback address.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  tools/web/build.sh
  exec tools/web/serve.py "$@" build/web/page
fi
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target slime-parade
exec build/release/app/slime-parade "$@"
