#!/bin/sh
# Installs the build into a temporary prefix, moves the installed tree to another prefix and plays a
# short script there: the installed game must find everything relative to itself and name no
# folder of the sources or of the build.
# Usage: install-and-play.sh BUILD_DIR SOURCE_DIR VERSION SCRIPT with-helper|no-helper plain|sanitized TOUR_SCRIPT [OPTION...]
# (the options, such as --content for stand-ins of games not in the build, go to the tour only)
set -eu
build=$1 source=$2 version=$3 script=$4 helper=$5 build_kind=$6 tour=$7
shift 7
work=$(mktemp -d "${TMPDIR:-/tmp}/slime-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "install-and-play: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

app_id=org.example.SlimeParade
for f in bin/slime-parade share/slime-parade/content/app.json share/slime-parade/content/top/faq/index.html \
         share/slime-parade/baked/fonts/NotoSansCJK-Regular.otf share/slime-parade/baked/fonts/NotoSansCJK-Bold.otf \
         share/slime-parade/baked/sprites share/slime-parade/baked/audio share/slime-parade/baked/icon/window.png \
         share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml share/man/man6/slime-parade.6 \
         share/icons/hicolor/scalable/apps/$app_id.svg share/icons/hicolor/48x48/apps/$app_id.png \
         share/icons/hicolor/256x256/apps/$app_id.png share/doc/slime-parade/LICENSE \
         share/doc/slime-parade/third-party/libsdl2-2.0-0.copyright share/doc/slime-parade/third-party/fonts-noto-cjk.copyright; do
  [ -e "$work/first/$f" ] || fail "not installed: $f"
done
if [ "$helper" = with-helper ]; then
  [ -x "$work/first/libexec/slime-parade/puddle-webview" ] || fail "the web view helper is not installed"
fi

# No folder of this machine's sources or build in the programs. (A sanitizer build is never
# shipped: its checks carry the source file names for their reports.)
[ "$build_kind" = sanitized ] || for program in "$work/first/bin/slime-parade" "$work/first/libexec/slime-parade/puddle-webview"; do
  [ -e "$program" ] || continue
  if strings -a "$program" | grep -F -e "$source" -e "$build" >"$work/paths"; then
    head -5 "$work/paths" >&2
    fail "$(basename "$program") names a build or source folder"
  fi
done

# Another prefix: nothing may still point at the first one.
cp -a "$work/first" "$work/moved"
rm -rf "$work/first"
game="$work/moved/bin/slime-parade"

# The game starts as the desktop entry says, found on PATH like any installed program.
command=$(sed -n 's/^Exec=//p' "$work/moved/share/applications/$app_id.desktop")
[ -n "$command" ] || fail "the desktop entry has no Exec line"
export PATH="$work/moved/bin:$PATH"
got=$($command --version)
[ "$got" = "slime-parade $version" ] || fail "--version printed '$got', not 'slime-parade $version'"

cd "$work"
$command --headless --seed 5 --log-level error --data-dir "$work/data" --script "$script" || fail "the script did not play through"
$command --headless --seed 5 --log-level error --data-dir "$work/tour-data" --script "$tour" "$@" || fail "the tour did not play through"
# It writes with the fonts it ships, not with the system's (where strace can trace): the notice
# page has Japanese text in both faces.
if command -v strace >/dev/null 2>&1 && strace -f -qq -e trace=openat -o "$work/trace" true 2>/dev/null; then
  # (The leak checker of a sanitizer build cannot run under a tracer.)
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -e trace=openat -o "$work/trace" $command --headless --frames 20 --log-level error --data-dir "$work/fonts-data" \
    || fail "the game did not run under strace"
  grep -q "moved/share/slime-parade/baked/fonts/NotoSansCJK-Regular.otf" "$work/trace" || fail "the shipped font was not read"
  if grep -F "/usr/share/fonts" "$work/trace" | grep -v ENOENT >"$work/system-fonts"; then
    head -3 "$work/system-fonts" >&2
    fail "the installed game read a font of the system"
  fi
fi
# Without its content it says so and plays nothing (no fallback to some other content).
mv "$work/moved/share" "$work/share-away"
if "$game" --headless --frames 1 --data-dir "$work/data" 2>"$work/err"; then fail "it ran without its content"; fi
grep -q "no content found" "$work/err" || { cat "$work/err" >&2; fail "no word about the missing content"; }
echo "install-and-play: installed, moved and played from $work/moved"
