#!/usr/bin/env bash
# Kiosk mode on an X server without a window manager (a bare kiosk session): the game's window
# takes the whole screen, whether kiosk mode comes from --kiosk or from the stored setting, and goes
# back to a smaller window when the parents' page switches it off. Skips (77) without Xvfb.
# Usage: kiosk-window.sh GAME SWITCH-OFF.script [CONTENT-OPTIONS...]
set -euo pipefail
. "$(dirname "$0")/../support/xvfb.sh"
game="$1"
script="$2"
shift 2
command -v xwininfo >/dev/null || { echo "xwininfo is not installed: skipped"; exit 77; }

work="$(mktemp -d)"
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "kiosk-window: $*" >&2
  [ -f "$work/game.log" ] && tail -5 "$work/game.log" >&2
  xvfb_say_if_gone
  exit 1
}

xvfb_start "$work" 480x768x24 || exit $?
export SDL_AUDIODRIVER=dummy

# "WxH+X+Y" of the game's window, or nothing while it has none.
geometry() {
  xwininfo -root -tree 2>/dev/null | grep -F '("slime-parade"' | grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' | head -1 || true
}
# Waits until the window's geometry satisfies the test in $1 (a shell condition on $g).
await() {
  local condition="$1" what="$2"
  for _ in $(seq 600); do
    g="$(geometry)"
    if [ -n "$g" ] && eval "$condition"; then return 0; fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before $what"
    sleep 0.05
  done
  fail "$what never happened (window: ${g:-none})"
}
start() {
  "$game" "$@" --log-level warning >"$work/game.log" 2>&1 &
  game_pid=$!
}
# SIGTERM (the session ending) ends a kiosk run too; only the close button asks a grown-up.
stop() {
  kill "$game_pid" 2>/dev/null || true
  for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game in kiosk mode did not end on SIGTERM"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# By option.
start --kiosk --data-dir "$work/by-option" "$@"
await '[ "$g" = "480x768+0+0" ]' "the --kiosk window filled the screen"
stop

# By the stored setting; then switched off on the parents' page.
mkdir -p "$work/stored"
cat >"$work/stored/persistentdata.json" <<'JSON'
{"persistentDataValues":[
{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":true}"},
{"typeName":"Quibblo.Top.Model.KioskSetting, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isKiosk\":true}"}]}
JSON
start --script "$script" --data-dir "$work/stored" "$@"
await '[ "$g" = "480x768+0+0" ]' "the window of the stored kiosk setting filled the screen"
await '[ "$g" != "480x768+0+0" ]' "the window went back to a window after the switch"
w="${g%%x*}"
[ "$w" -lt 480 ] || fail "the window after the switch is not smaller than the screen ($g)"
for _ in $(seq 100); do grep -qF 'isKiosk\":false' "$work/stored/persistentdata.json" && break; sleep 0.05; done
grep -qF 'isKiosk\":false' "$work/stored/persistentdata.json" || fail "the switched-off setting was not stored"
stop
echo "kiosk-window: full screen by option and by setting, a window again after the switch ($g)"
