#!/usr/bin/env bash
# The web view helper on a virtual display: it must report the page it was given as loaded, show
# it at the place it was told, and exit when its input ends. Skips (77) without Xvfb.
# Usage: helper-shows-page.sh HELPER PAGE.html
set -euo pipefail
. "$(dirname "$0")/../support/xvfb.sh"
helper="$1"
page="$2"
[ -x "$helper" ] || { echo "no helper at $helper: skipped"; exit 77; }

work="$(mktemp -d)"
helper_pid=""
cleanup() {
  [ -n "$helper_pid" ] && kill "$helper_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_start "$work" 800x600x24 || exit $?

mkfifo "$work/in"
"$helper" <"$work/in" >"$work/out" 2>"$work/err" &
helper_pid=$!
exec 4>"$work/in"
url="file://$(realpath "$page")"
echo "show 100 50 400 300 $url" >&4

loaded=""
for _ in $(seq 300); do
  if grep -qxF "loaded $url" "$work/out"; then loaded=yes; break; fi
  if grep -q '^failed ' "$work/out" || ! kill -0 "$helper_pid" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ -z "$loaded" ]; then
  echo "the helper did not report the page as loaded"
  echo "--- its reports:"; cat "$work/out"; echo "--- its errors:"; cat "$work/err"
  xvfb_say_if_gone
  exit 1
fi

# The overlay is mapped where it was told (xwininfo, when there, reads its place).
if command -v xwininfo >/dev/null; then
  geometry="$(xwininfo -root -tree | grep '"puddle-webview"' | head -1 || true)"
  echo "overlay: $geometry"
  case "$geometry" in
    *"400x300+100+50"*) ;;
    *) echo "the overlay is not at 400x300+100+50: $geometry"; xvfb_say_if_gone; exit 1 ;;
  esac
fi

# A page outside the shown one's folder is not followed.
echo "show 100 50 400 300 data:text/html,x" >&4
for _ in $(seq 100); do grep -q '^refused data:' "$work/out" && break; sleep 0.05; done
grep -q '^refused data:' "$work/out" || { echo "a data: page was not refused"; cat "$work/out"; exit 1; }

# The end of its input ends the helper.
exec 4>&-
for _ in $(seq 100); do kill -0 "$helper_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$helper_pid" 2>/dev/null; then echo "the helper did not exit at the end of its input"; exit 1; fi
wait "$helper_pid" || { echo "the helper exited with an error"; cat "$work/err"; exit 1; }
helper_pid=""
echo "loaded $url and exited"
