#!/bin/sh
# The font subset's character list follows the content: a string anywhere in a document (nested
# in objects and arrays), a label built in a source, printable ASCII; no line breaks; a broken
# document is skipped with a word; an unchanged set leaves the file untouched (no new subset).
# Usage: collect-glyphs-test.sh COLLECTOR
set -eu
collector=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/slime-glyphs.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "collect-glyphs-test: $*" >&2; exit 1; }
mkdir -p "$work/content/games/game99" "$work/src"
printf '%s' '{"objects":[{"components":[{"fields":{"text":"はじめての\nゲーム","list":[{"name":"鈴"}]}}]}]}' \
  >"$work/content/games/game99/Game99.scene.json"
printf '%s' '{"broken": ' >"$work/content/Broken.layout.json"
printf '%s\n' 'std::string Label(int n) { return "かい数 " + std::to_string(n); }' >"$work/src/Label.cpp"
out="$work/glyphs.txt"
python3 "$collector" --out "$out" --content "$work/content" --sources "$work/src" 2>"$work/err"
for c in は じ め て の ゲ ー ム 鈴 か い 数 A z 0 9 '?'; do
  grep -qF "$c" "$out" || fail "'$c' is missing from the list"
done
[ "$(wc -l <"$out")" -eq 1 ] || fail "the list holds a line break of the content"
grep -q "Broken.layout.json: skipped" "$work/err" || fail "no word about the broken document"
touch -d "2000-01-01" "$out"
python3 "$collector" --out "$out" --content "$work/content" --sources "$work/src" 2>/dev/null
[ "$(stat -c %Y "$out")" -eq "$(date -d 2000-01-01 +%s)" ] || fail "an unchanged set rewrote the list"
printf '%s' '{"text":"新"}' >"$work/content/New.asset.json"
python3 "$collector" --out "$out" --content "$work/content" --sources "$work/src" 2>/dev/null
grep -qF "新" "$out" || fail "text of a new document is not in the list"
echo "collect-glyphs-test: the list follows the content"
