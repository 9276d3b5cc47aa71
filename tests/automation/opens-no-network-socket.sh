#!/bin/sh
# The game opens no network socket over the whole tour: what the privacy page and the FAQ say
# ("nothing is sent" unless a screen shows banners, and no shell screen does).
# Usage: opens-no-network-socket.sh GAME [OPTIONS...] (absolute paths); skips (77) where strace is
# missing or cannot trace.
set -eu
game=$1
shift
command -v strace >/dev/null 2>&1 || { echo "strace is not installed"; exit 77; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
strace -f -qq --seccomp-bpf -e trace=socket -o "$log" true 2>/dev/null || { echo "strace cannot trace here"; exit 77; }
# A folder of its own: the tour writes its screenshot where it runs.
rm -rf no-network-run
mkdir no-network-run
cd no-network-run
strace -f -qq --seccomp-bpf -e trace=socket -o "$log" "$game" --headless --seed 5 --log-level error \
  --data-dir data "$@"
if grep -E 'AF_INET6?' "$log"; then
  echo "the game opened a network socket"
  exit 1
fi
echo "no network socket in $(wc -l < "$log") socket calls"
