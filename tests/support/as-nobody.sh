#!/bin/sh
# Runs a test program as an ordinary user: as "nobody" when ctest runs as root (root reads and
# writes every file, so cases about missing rights would pass unseen), as it is otherwise.
# Exits 77 (skipped) when nobody cannot reach the program, e.g. in a checkout below /root.
set -eu
if [ "$(id -u)" != 0 ]; then exec "$@"; fi
if ! command -v setpriv >/dev/null; then echo "setpriv is missing" >&2; exit 77; fi
run="setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all"
if ! $run test -x "$1"; then echo "nobody cannot run $1" >&2; exit 77; fi
exec $run "$@"
