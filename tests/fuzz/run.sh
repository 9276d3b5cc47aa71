#!/bin/sh
# Runs one fuzz target: run.sh PROGRAM SEED_CORPUS SECONDS WORK_DIR
# The seeds are read, never written; what the fuzzer finds goes to WORK_DIR/corpus, crashes to
# WORK_DIR/artifacts. Exit status 0 only when the run ended without a crash, leak or timeout.
set -eu
program=$1 seeds=$2 seconds=$3 work=$4
mkdir -p "$work/corpus" "$work/artifacts"
exec "$program" "$work/corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=262144 -artifact_prefix="$work/artifacts/" -print_final_stats=1
