#!/usr/bin/env bash
# Builds the browser version of the game into build/web/page/ (index.html, slime-parade.js,
# .wasm and .data, the content). The libraries come from tools/web/build-deps.sh; the pictures and
# sounds are baked by the desktop build (build/release), which the page then packs.
#   SLIME_WEB_JOBS   build jobs (default: every core)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/web/install-deps.sh"
. "$root/tools/web/web-env.sh"
"$root/tools/web/build-deps.sh"
jobs=(-j "${SLIME_WEB_JOBS:-$(nproc)}")
echo "== web: baking the content (build/release)"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/release" --target content "${jobs[@]}" | tail -n 1
echo "== web: building the page (build/web)"
cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/tools/web/toolchain.cmake" \
  -DSLIME_WEB_BAKED_CONTENT="$root/build/release/content" >/dev/null
cmake --build "$root/build/web" --target slime-parade "${jobs[@]}" | tail -n 1
echo "== web: the page is in build/web/page"
