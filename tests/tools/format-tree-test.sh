#!/usr/bin/env bash
# tools/format-tree.sh on a small tree of its own: --check names exactly the C++ off the layout and
# fails, leaves third-party and untracked files alone, keeps to the folders it is given, rewrites
# without --check, and skips (77) without clang-format-14.
# Usage: format-tree-test.sh SOURCE-ROOT
set -euo pipefail
src="$1"
command -v clang-format-14 >/dev/null || { echo "clang-format-14 is not installed: skipped"; exit 77; }
command -v git >/dev/null || { echo "git is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "format-tree-test: $*" >&2; exit 1; }

tree="$work/tree"
mkdir -p "$tree/tools/web/box2d" "$tree/games/a" "$tree/tools/bake"
cp "$src/tools/format-tree.sh" "$tree/tools/"
cp "$src/.clang-format" "$tree/"
cp "$src/tools/bake/.clang-format" "$tree/tools/bake/"
printf 'int Good() { return 1; }\n' >"$tree/games/a/Good.cpp"
printf 'int  Bad( ) {return 1;}\n' >"$tree/games/a/Bad.cpp"
printf 'struct S {\n  int x;\n};\n' >"$tree/tools/bake/TwoSpaces.hpp"  # four spaces in this folder
printf 'int  Theirs( ) {return 1;}\n' >"$tree/tools/web/box2d/theirs.h"
git -C "$tree" init -q
git -C "$tree" add -A
printf 'int  Untracked( ) {return 1;}\n' >"$tree/games/a/Untracked.cpp"

set +e
report="$("$tree/tools/format-tree.sh" --check --cxx-only 2>&1)"
status=$?
set -e
[ "$status" -eq 1 ] || fail "--check over a tree with files off the layout ended with $status: $report"
listed="$(sed -n 's/: not in the C++ layout.*//p' <<<"$report" | sort | tr '\n' ' ')"
[ "$listed" = "games/a/Bad.cpp tools/bake/TwoSpaces.hpp " ] || fail "--check listed '$listed', not the two files off the layout"

"$tree/tools/format-tree.sh" --check --cxx-only "$tree/games/a/Good.cpp" >/dev/null || fail "--check of a file in the layout failed"

before="$(cat "$tree/tools/web/box2d/theirs.h" "$tree/games/a/Untracked.cpp")"
"$tree/tools/format-tree.sh" --cxx-only >/dev/null
"$tree/tools/format-tree.sh" --check --cxx-only >/dev/null || fail "files still off the layout after rewriting them"
[ "$(cat "$tree/games/a/Bad.cpp")" = "int Bad() { return 1; }" ] || fail "Bad.cpp became: $(cat "$tree/games/a/Bad.cpp")"
grep -q '^    int x;$' "$tree/tools/bake/TwoSpaces.hpp" || fail "the build tools' folder did not get four spaces"
[ "$(cat "$tree/tools/web/box2d/theirs.h" "$tree/games/a/Untracked.cpp")" = "$before" ] || fail "a third-party or untracked file was rewritten"

set +e
CLANG_FORMAT=clang-format-not-here "$tree/tools/format-tree.sh" --check --cxx-only >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 77 ] || fail "without clang-format the check ended with $status, not 77 (skipped)"
echo "format-tree-test: lists and rewrites what is off the layout, nothing else"
