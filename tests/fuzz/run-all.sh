#!/bin/sh
# Runs every fuzz target of a fuzz build for SECONDS each, JOBS at a time (default 4, the most
# the shared machine takes), and prints executions and findings per target:
#   tests/fuzz/run-all.sh build/fuzz 600
set -u
build=$1 seconds=$2 jobs=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
out="$build/tests/fuzz/long"
mkdir -p "$out"
targets=$(cd "$here/corpus" && ls)
printf '%s\n' $targets | xargs -P "$jobs" -I{} sh -c \
  "'$here/run.sh' '$build/tests/fuzz/fuzz-{}' '$here/corpus/{}' '$seconds' '$out/{}' > '$out/{}.log' 2>&1; echo \$? > '$out/{}.status'"
printf '%-10s %14s %10s %8s %7s\n' target executions exec/s findings status
for t in $targets; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/$t.log" | tail -1)
  found=$(ls "$out/$t/artifacts" 2>/dev/null | wc -l)
  printf '%-10s %14s %10s %8s %7s\n' "$t" "${runs:-?}" "${rate:-?}" "$found" "$(cat "$out/$t.status")"
done
