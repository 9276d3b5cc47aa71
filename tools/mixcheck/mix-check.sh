#!/bin/sh
# Captures a minute of the title and of each game it knows the way to, twice each, headless, the way
# a child gets there (notice, title, play, header menu): once with the music alone and once with busy
# tapping on top, and prints their levels (mix-check). Exit status 1 when a mix reaches the mixer's limiter.
#   tools/mixcheck/mix-check.sh [BUILD_DIR [RUN...]]    BUILD_DIR: build/release; RUN: title, gameNN
# (every run with a to_RUN way in below; all of them by default)
# The captures and scripts stay in $MIX_CHECK_OUT (default /tmp/mix-check) to be listened to
# (MIX_CHECK_KEEP=0 removes the captures once they are measured).
set -eu
build=${1:-build/release}
[ $# -gt 0 ] && shift
# The runs this script knows: every to_RUN function below, in the order they are written.
known_runs() { sed -n 's/^to_\([a-z0-9]*\)() .*/\1/p' "$0" | tr '\n' ' ' | sed 's/ $//'; }
runs=${*:-$(known_runs)}
game="$build/app/slime-parade"
check="$build/tools/mixcheck/mix-check"
out=${MIX_CHECK_OUT:-/tmp/mix-check}
for tool in "$game" "$check"; do
    [ -x "$tool" ] || { echo "mix-check.sh: $tool is missing (build it first)" >&2; exit 2; }
done
mkdir -p "$out"

frames=3600  # the measured minute
lead=54      # frames of it before the first tap (0.9 s): both captures must agree there

# The way in, the same in both runs (seed 5 draws Game01 first). Fixed waits only, so the measured
# minute starts at a known time.
to_title() { printf '%s\n' "wait 30" "tap @Canvas/LoadButton" "wait 90"; }
to_game01() { to_title; printf '%s\n' "tap @Canvas/PlayButton" "wait 150"; }
to_game18() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/ArrowRight" "wait 40" \
        "tap @MenuCanvas/Panel/Pages/Page2/Game18/Button" "wait 120"
}
to_game11() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/ArrowRight" "wait 40" \
        "tap @MenuCanvas/Panel/Pages/Page2/Game11/Button" "wait 120"
}
to_game02() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/Pages/Page1/Game02/Button" "wait 120"
}
to_game05() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/Pages/Page1/Game05/Button" "wait 120"
}
to_game07() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/Pages/Page1/Game07/Button" "wait 120"
}
to_game09() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/Pages/Page1/Game09/Button" "wait 120"
}
to_game10() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/ArrowRight" "wait 40" \
        "tap @MenuCanvas/Panel/Pages/Page2/Game10/Button" "wait 120"
}

to_game_on_page2() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/ArrowRight" "wait 40" \
        "tap @MenuCanvas/Panel/Pages/Page2/$1/Button" "wait 120"
}
to_game15() { to_game_on_page2 Game15; }
to_game16() { to_game_on_page2 Game16; }
to_game17() { to_game_on_page2 Game17; }

to_game03() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/Pages/Page1/Game03/Button" "wait 120"
}
to_game04() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/Pages/Page1/Game04/Button" "wait 120"
}
to_game06() {
    to_game01
    printf '%s\n' "tap @MenuCanvas/Header/MenuButton" "wait 40" "tap @MenuCanvas/Panel/Pages/Page1/Game06/Button" "wait 120"
}
to_game12() { to_game_on_page2 Game12; }

# What a child taps in each place, in turn. The title: the settings button three times (it takes
# one tap a second), the gate's right star twice, then its close button.
title_targets() {
    printf '%s\n' "tap @Canvas/SettingsButton" "tap @Canvas/SettingsButton" "tap @Canvas/SettingsButton" "wait 30" \
        "tap @ParentalGate.CorrectStar" "tap @ParentalGate.CorrectStar" "tap @ParentalGate/Panel/Close" "wait 30"
}
# Game01: every slime of every layout (one layout is shown, so about a third of the taps land).
game01_targets() {
    for s in 0 1 2 3 4 5; do echo "tap @Layouts/LayoutPattern0/Slime$s"; done
    for s in 0 1 2 3 4 5 6; do echo "tap @Layouts/LayoutPattern1/Slime$s"; done
    for s in 0 1 2 3 4 5 6 7; do echo "tap @Layouts/LayoutPattern2/Slime$s"; done
}
# Game07: spots all over the room (most make a slime with its tap and voice; those that find a
# bouncing slime make it vanish with the delete sound).
game07_targets() {
    printf 'tap %s\n' "320 500" "960 700" "640 1100" "300 1600" "980 1500" "640 400" "500 1800" "800 1000"
}
# Game09: the three dishes (each takes a tap again once its feeding has ended).
game09_targets() { for p in Left Center Right; do echo "tap @MainWindow/Table/Food$p"; done; }
# Game10: the five balloons (a popped one takes no tap until the next set).
game10_targets() { for b in 0 1 2 3 4; do echo "tap @Balloons/Balloon$b"; done; }
# Game18: where the five slimes of a round stand (a dropped slime is gone until the next round).
game18_targets() { printf 'tap %s\n' "640 860" "210 880" "1070 880" "425 1060" "855 1060"; }
# Game11: the eight bells, low to high and back, as a child runs up and down the scale.
game11_targets() {
    for b in C4 D4 E4 F4 G4 A4 B4 C5 B4 A4 G4 F4 E4 D4; do echo "tap @HandbellCollection/$b"; done
}
# Game02: both slimes in turn (a slime takes a tap again from its scene's signal on).
game02_targets() { printf 'tap %s\n' "@UpperArea/Slime" "@LowerArea/Slime"; }
# Game05: the items and the slime in turn (most taps land while an action holds the input).
game05_targets() { printf 'tap %s\n' "@Maracas" "@HangingBell" "@Newspaper" "@Slime"; }
# Game17: a drum roll over the three drums, now and then the slime (its change and a line).
game17_targets() { printf 'tap @%s\n' Taikos/Center Taikos/Left Taikos/Center Taikos/Right Taikos/Center Drummer; }

# Game15: the specks of the slime on screen, whatever its kind (a wiped speck takes no more taps).
game15_targets() {
    for d in 0 1 2 3 4 5 6 7 8; do echo "tap @Stage/SlimeContainerMain/Game15Slime/Visual/Motion/Dusts/Dust$d"; done
}
# Game16: over the slime's body, row by row (it is finished, coloured and replaced every few seconds).
game16_targets() {
    for y in 900 1060 1220 1380 1540 1700; do for x in 260 420 580 740 900 1060; do echo "tap $x $y"; done; done
}
# Game03: the three boxes of the row (one tap a round is taken).
game03_targets() { printf 'tap %s\n' "314 1099" "639 1099" "964 1099"; }
# Game04: the six slimes (two picks a round are taken; a picked or hidden slime ignores taps).
game04_targets() { printf 'tap %s\n' "319 434" "639 434" "959 434" "319 754" "639 754" "959 754"; }
# Game06: the five kana buttons of a row, then the slime now and then.
game06_targets() { printf 'tap %s\n' "269 1299" "639 1299" "1009 1299" "454 1659" "824 1659" "639 584"; }
# Game12: the four items, then the slime now and then.
game12_targets() { printf 'tap %s\n' "279 529" "999 529" "279 1564" "999 1564" "639 984"; }

# The lines of $1 in turn, each tap followed by $2 frames, until the minute is full (a tap takes a
# two frames of its own: it presses, then releases).
busy() {
    echo "wait $lead"
    awk -v every="$2" -v frames=$((frames - lead)) '
        { t[n++] = $0 }
        END {
            for (f = 0; f < frames; ) {
                line = t[i++ % n]
                if (line ~ /^wait /) { split(line, w, " "); step = w[2]; print line }
                else { step = every + 2; print line; print "wait " every }
                f += step
            }
        }' "$1"
}

frames_of() { awk '/^wait [0-9]+$/ { n += $2 } END { print n + 0 }' "$1"; }

"$check" --header
status=0
for run in $runs; do
    command -v "to_$run" > /dev/null || { echo "mix-check.sh: unknown run '$run' ($(known_runs | sed 's/ /, /g'))" >&2; exit 2; }
    # Frames between taps: Game01's slimes take a tap only now and then, so it gets the most.
    case $run in
        title) every=12 ;;
        game01) every=6 ;;
        *) every=10 ;;
    esac
    "to_$run" > "$out/$run.way"
    "${run}_targets" > "$out/$run.targets"
    { cat "$out/$run.way"; echo "wait $frames"; echo "quit"; } > "$out/$run-music.script"
    { cat "$out/$run.way"; busy "$out/$run.targets" "$every"; echo "quit"; } > "$out/$run-busy.script"
    # The way in takes its waits plus two frames for each tap.
    way_frames=$(( $(frames_of "$out/$run.way") + 2 * $(grep -c "^tap " "$out/$run.way") ))
    for kind in music busy; do
        rm -rf "$out/$run-$kind.data"
        PUDDLE_AUDIO_CAPTURE="$out/$run-$kind.wav" "$game" --headless --seed 5 --data-dir "$out/$run-$kind.data" \
            --script "$out/$run-$kind.script" --log-level error > "$out/$run-$kind.log" 2>&1 || true
    done
    "$check" --name "$run" --from "$(awk -v f="$way_frames" 'BEGIN { print f / 60 }')" \
        --music "$out/$run-music.wav" --mix "$out/$run-busy.wav" || status=1
    [ "${MIX_CHECK_KEEP:-1}" = 1 ] || rm -rf "$out/$run-music.wav" "$out/$run-busy.wav" "$out/$run-music.data" "$out/$run-busy.data"
done
exit $status
