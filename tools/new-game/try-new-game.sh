#!/usr/bin/env bash
# Shows that a mini-game is its three folders: copies this working tree (without build folders)
# to a scratch folder, adds a trivial game 99 there with new-game.sh (a scene with one object),
# checks that nothing outside games/game99/, content/games/game99/ and tests/games/game99/ changed,
# then configures the copy and builds with the game in it.
#
#   tools/new-game/try-new-game.sh            # configure, compile the game and its registration
#   tools/new-game/try-new-game.sh --full     # build the app, the game tests, the benchmarks and the
#                                             # lint (a whole build), and run the new game in each
#   tools/new-game/try-new-game.sh --keep     # leave the scratch folder for a look
#
# Exit status 0 when every step passed. Uses up to 4 build jobs (SLIME_JOBS overrides).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
full=0 keep=0
for arg in "$@"; do
  case "$arg" in
    --full) full=1 ;;
    --keep) keep=1 ;;
    *) echo "usage: $0 [--full] [--keep]" >&2; exit 2 ;;
  esac
done
jobs="${SLIME_JOBS:-4}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/slime-new-game.XXXXXX")"
((keep)) || trap 'rm -rf "$scratch"' EXIT
copy="$scratch/tree"
step() { echo "== $*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

step "copying the tree to $copy"
mkdir -p "$copy"
(cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 -I{} find {} -maxdepth 0 -type f -print0 |
  tar -cf - --null -T -) | tar -xf - -C "$copy"
fingerprint() { (cd "$copy" && find . -path ./build -prune -o -type f -print0 | sort -z | xargs -0 sha1sum); }
fingerprint >"$scratch/before"

step "adding game 99"
"$here/new-game.sh" 99 --root "$copy" --with-bench | sed 's/^/   /'
fingerprint >"$scratch/after"
changed="$( (diff "$scratch/before" "$scratch/after" || true) | grep '^[<>]' | sed 's/^[<>] [0-9a-f]*  \.\///' | sort -u)"
outside="$(grep -Ev '^(games/game99|content/games/game99|tests/games/game99)/' <<<"$changed" || true)"
[[ -z "$outside" ]] || fail "files outside the three game folders changed: $outside"
[[ -n "$changed" ]] || fail "new-game.sh wrote nothing"

step "configuring"
cmake -S "$copy" -B "$copy/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$scratch/configure.log" 2>&1 ||
  { tail -20 "$scratch/configure.log"; fail "configure"; }
grep -q 'Quibblo::Game99::RegisterGame99Types();' "$copy/build/games/EveryGame.cpp" ||
  fail "the registration of every game does not call game 99's"
# A program's sources are named in build.ninja, or in its unity batches when unity builds are on.
builds() { grep -rqs "$2" "$copy/build/build.ninja" "$copy/build/$1"; }
builds tests/CMakeFiles/games_tests.dir tests/games/game99/Game99ScenarioTest.cpp || fail "games_tests does not build game 99's tests"
builds bench/CMakeFiles/games_bench.dir tests/games/game99/bench/Game99Bench.cpp || fail "games_bench does not build game 99's benchmark"

if ((!full)); then
  # The compile commands only: through the build tool the test and benchmark objects would wait
  # for the whole content bake, and the libraries for the whole engine.
  step "compiling game 99, the registration of every game, the game tests and the games' benchmarks"
  python3 - "$copy/build/compile_commands.json" "$jobs" >"$scratch/build.log" 2>&1 <<'PY' || { tail -30 "$scratch/build.log"; fail "build"; }
import json, re, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
wanted = re.compile(r"/(games/CMakeFiles/(game99|slime_games)|tests/CMakeFiles/games_tests|bench/CMakeFiles/games_bench)\.dir/")
commands = [c for c in json.load(open(sys.argv[1])) if wanted.search(c["output"] if "output" in c else c["command"])]
if not commands:
    sys.exit("no compile commands for game 99")
def run(c):
    return subprocess.run(c["command"], shell=True, cwd=c["directory"], capture_output=True, text=True)
failed = 0
with ThreadPoolExecutor(int(sys.argv[2])) as pool:
    for c, r in zip(commands, pool.map(run, commands)):
        print("compiled", c["file"])
        if r.returncode:
            failed += 1
            print(r.stdout + r.stderr)
sys.exit(1 if failed else 0)
PY
  step "passed (configure and compile; --full also links and runs everything)"
  exit 0
fi

step "building the app, the game tests, the benchmarks and the lint"
cmake --build "$copy/build" -j"$jobs" --target slime-parade games_tests games_bench content-lint >"$scratch/build.log" 2>&1 ||
  { tail -30 "$scratch/build.log"; fail "build"; }
step "game 99's tests and the checks every game must pass"
"$copy/build/tests/games_tests" --gtest_filter='Game99*:EveryGame*' --gtest_brief=1 | tail -3
step "the app opens game 99"
"$copy/build/app/slime-parade" --headless --scene Game99 --frames 60 --log-level error
step "the content lint"
"$copy/build/tools/lint/content-lint" --root "$copy/content" --root "$copy/build/content" | tail -2
step "game 99 in the benchmarks"
"$copy/build/bench/games_bench" --benchmark_filter='Game99' --benchmark_min_time=0.05 2>/dev/null | grep Game99 ||
  fail "games_bench has no game 99"
step "passed"
