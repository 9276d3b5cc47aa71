#!/usr/bin/env bash
# Puts the project's sources in their one layout: the C++ with clang-format 14 (the .clang-format
# files of the tree), the content documents with content-format (tools/lint/JsonStyle.hpp).
#
#   tools/format-tree.sh                   # rewrites what is not in the layout
#   tools/format-tree.sh --check           # changes nothing; lists what is not, status 1 if anything
#   tools/format-tree.sh games/game07 content/games/game07   # only below these folders (or files)
#   tools/format-tree.sh --cxx-only | --content-only          # one of the two
#
# Only files git tracks are touched (never build folders or anything ignored), and never third-party
# code (the list below). content-format is built in build/release (SLIME_FORMAT_BUILD_DIR overrides)
# when it is missing or older than its sources. Exit status 77 when clang-format-14 is missing and
# C++ is asked for: install it with tools/install-deps.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
cd "$root"

check=0 cxx=1 content=1
paths=()
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    --cxx-only) content=0 ;;
    --content-only) cxx=0 ;;
    -*) echo "usage: tools/format-tree.sh [--check] [--cxx-only|--content-only] [DIR-OR-FILE...]" >&2; exit 2 ;;
    *)
      if [ ! -e "$arg" ]; then echo "tools/format-tree.sh: $arg does not exist" >&2; exit 2; fi
      paths+=("$(realpath --relative-to="$root" "$arg")") ;;
  esac
done
[ "${#paths[@]}" -gt 0 ] || paths=(.)

if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "tools/format-tree.sh: $root is not a git checkout; the files to format are the ones git tracks" >&2
  exit 77
fi

# Written by others, kept in their own layout: Box2D's settings header, which ours stands in for.
third_party='^tools/web/box2d/'

status=0
if [ "$cxx" -eq 1 ]; then
  clang_format="${CLANG_FORMAT:-clang-format-14}"
  if ! command -v "$clang_format" >/dev/null 2>&1; then
    echo "tools/format-tree.sh: $clang_format is not installed (package clang-format-14; tools/install-deps.sh)" >&2
    exit 77
  fi
  sources=()
  while IFS= read -r f; do [ -f "$f" ] && sources+=("$f"); done \
    < <(git ls-files -- "${paths[@]}" | grep -E '\.(cpp|hpp|h)$' | grep -Ev "$third_party" || true)
  if [ "${#sources[@]}" -gt 0 ]; then
    if [ "$check" -eq 1 ]; then
      # One line per file off the layout; the details with: clang-format-14 --dry-run FILE
      report="$(printf '%s\0' "${sources[@]}" | xargs -0 "$clang_format" --dry-run -Werror 2>&1 || true)"
      off="$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)"
      if [ -n "$off" ]; then
        sed 's/$/: not in the C++ layout (tools\/format-tree.sh rewrites it)/' <<<"$off"
        status=1
      elif grep -q 'error' <<<"$report"; then
        echo "$report" >&2  # clang-format itself failed (a file it cannot read, a bad .clang-format)
        status=1
      fi
    else
      printf '%s\0' "${sources[@]}" | xargs -0 -P4 -n 40 "$clang_format" -i
    fi
  fi
fi

if [ "$content" -eq 1 ]; then
  mapfile -t documents < <(git ls-files -- "${paths[@]}" | grep -E '^content/.*\.json$' || true)
  if [ "${#documents[@]}" -gt 0 ]; then
    build="${SLIME_FORMAT_BUILD_DIR:-$root/build/release}"
    if [ ! -f "$build/CMakeCache.txt" ]; then
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    # A few seconds when it is built already; a small program of its own otherwise.
    cmake --build "$build" --target content-format -j"${SLIME_JOBS:-4}" >/dev/null
    mode=--write
    [ "$check" -eq 1 ] && mode=--check
    "$build/tools/lint/content-format" "$mode" "${documents[@]}" || status=1
  fi
fi
exit "$status"
