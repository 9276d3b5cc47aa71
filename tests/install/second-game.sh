#!/bin/sh
# Two games on one data folder: the second tells the player that the game is already running and
# stops before touching the store; once the first has ended (also when it was killed) the folder
# is free again.
# Usage: second-game.sh GAME
set -eu
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/slime-second.XXXXXX")
first=""
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "second-game: $*" >&2; exit 1; }

"$game" --headless --frames 100000000 --log-level error --data-dir "$work/data" &
first=$!
# The first game has the folder once its lock file is there and a second start is refused.
tries=0
until [ -e "$work/data/.lock" ]; do
  tries=$((tries + 1)); [ $tries -lt 300 ] || fail "the first game never took the folder"; sleep 0.1
done
sleep 0.3  # the lock is taken right after the file is made
if "$game" --headless --frames 1 --log-level error --data-dir "$work/data" 2>"$work/err"; then
  fail "a second game ran on the folder the first one uses"
fi
grep -q "Slime Parade is already running" "$work/err" || { cat "$work/err" >&2; fail "no word that the game is already running"; }
[ ! -e "$work/data/persistentdata.json" ] || fail "the second game wrote the store"
kill -9 "$first"
wait "$first" 2>/dev/null || true
first=""
# Killed, the first game left no lock behind.
"$game" --headless --frames 1 --log-level error --data-dir "$work/data" || fail "the folder stayed locked after the first game died"
echo "second-game: refused while the first ran, free after it was killed"
