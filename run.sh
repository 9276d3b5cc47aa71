#!/usr/bin/env bash
# Builds the game (release configuration) and runs it; arguments go to the game (e.g. --headless).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target slime-parade
exec build/release/app/slime-parade "$@"
