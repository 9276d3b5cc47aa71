#!/usr/bin/env bash
# Starts mini-game NN from the skeleton: a presenter-only game whose scene holds one object, with
# its master data and a scenario test, written into the three game folders and nowhere else:
#   games/gameNN/  content/games/gameNN/  tests/games/gameNN/
# The next build finds it (games/README.md says what to grow from there).
#
#   tools/new-game/new-game.sh 07                # into this working copy
#   tools/new-game/new-game.sh 07 --root DIR     # into another copy of the tree
#   tools/new-game/new-game.sh 07 --with-bench   # also a benchmark of its own (tests/games/game07/bench/)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
number="" with_bench=0
while (($#)); do
  case "$1" in
    --root) root="$(cd "$2" && pwd)"; shift 2 ;;
    --with-bench) with_bench=1; shift ;;
    [0-9][0-9]) number="$1"; shift ;;
    *) echo "usage: $0 NN [--root DIR] [--with-bench]   (NN: two digits, e.g. 07)" >&2; exit 2 ;;
  esac
done
[[ -n "$number" ]] || { echo "usage: $0 NN [--root DIR] [--with-bench]" >&2; exit 2; }
plain=$((10#$number))
for dir in "games/game$number" "content/games/game$number" "tests/games/game$number"; do
  if [[ -e "$root/$dir" ]]; then
    echo "$dir already exists: game $number is there" >&2
    exit 1
  fi
done
cd "$here/template"
find . -type f -name '*.in' | sort | while read -r template; do
  case "$template" in */bench/*) ((with_bench)) || continue ;; esac
  target="${template#./}"
  target="${target%.in}"
  target="${target//@NN@/$number}"
  mkdir -p "$root/$(dirname "$target")"
  sed -e "s/@NN@/$number/g" -e "s/@N@/$plain/g" "$template" >"$root/$target"
  echo "$target"
done
