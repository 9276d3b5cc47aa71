#!/usr/bin/env bash
# Builds the web version, serves it on the loopback address and plays the browser tour in Debian's
# headless chromium at a phone's size with touch (tools/web/browser-test/tour.mjs), once with the
# frames drawn by the software rasterizer onto the canvas and once through WebGL (SwiftShader).
# Screenshots and figures go to build/web/browser-test/. Exit status 0 only when both passed.
#   SLIME_WEB_SKIP_BUILD=1   test the page already in build/web/page
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ "${SLIME_WEB_SKIP_BUILD:-0}" != 1 ]; then "$root/tools/web/build.sh"; fi
"$root/tools/web/install-deps.sh"

# puppeteer-core from npm, at the version the lock file names, without a browser of its own.
tools="$root/build/web-tools"
mkdir -p "$tools"
if ! cmp -s "$root/tools/web/browser-test/package-lock.json" "$tools/package-lock.json" || [ ! -d "$tools/node_modules/puppeteer-core" ]; then
  cp "$root/tools/web/browser-test/package.json" "$root/tools/web/browser-test/package-lock.json" "$tools/"
  (cd "$tools" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$root/tools/web/browser-test/tour.mjs" "$tools/"

out="$root/build/web/browser-test"
rm -rf "$out" && mkdir -p "$out"
server_log="$out/server.log"
"$root/tools/web/serve.py" --port 0 "$root/build/web/page" >"$server_log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 100); do
  url="$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$server_log" || true)"
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "the page server did not start:" >&2; cat "$server_log" >&2; exit 1; }

status=0
# Every game once, through WebGL; the tour alone through the software frames.
for renderer in gpu software; do
  echo "== browser tour ($renderer)"
  extra=()
  [ "$renderer" = gpu ] && extra=(--every-game)
  node "$tools/tour.mjs" "$url" "$out/$renderer" --renderer "$renderer" "${extra[@]}" || status=1
done
size="$(du -cb "$root"/build/web/page/slime-parade.{js,wasm,data} "$root/build/web/page/index.html" | tail -n 1 | cut -f1)"
echo "page files: $size bytes (index.html, slime-parade.js, .wasm, .data; the tours report the bytes downloaded, sent compressed)"
exit "$status"
