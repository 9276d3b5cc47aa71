#!/bin/sh
# tools/install-deps.sh run by an ordinary user without sudo, with packages missing: it says that
# it needs root or sudo and prints the exact line for root, naming every missing package.
# Usage: install-deps-without-root.sh SOURCE_DIR
set -eu
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/slime-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "install-deps-without-root: $*" >&2; exit 1; }
# A PATH with what the script needs but no sudo; "id" says user 1000 and nothing is installed.
mkdir "$work/bin"
for c in env bash grep sed dirname; do ln -s "$(command -v $c)" "$work/bin/$c"; done
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/id" "$work/bin/dpkg-query"
if PATH="$work/bin" bash "$source/tools/install-deps.sh" >"$work/out" 2>&1; then fail "it reported success without installing"; fi
grep -q "needs root or sudo" "$work/out" || { cat "$work/out" >&2; fail "no word about root or sudo"; }
expected="apt-get install -y --no-install-recommends $(grep -v '^\s*#' "$source/tools/debian-packages.txt" | sed 's/\s.*//' | grep -v '^$' | tr '\n' ' ' | sed 's/ $//')"
grep -qxF "  apt-get update && $expected" "$work/out" || { cat "$work/out" >&2; fail "not the exact apt-get line"; }
! grep -q "^Installing" "$work/out" || fail "it said it was installing"
echo "install-deps-without-root: names root or sudo and the exact line"
