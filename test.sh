#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then a debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs="$(nproc)"
for config in release asan; do
  case "$config" in
    release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DPUDDLE_SANITIZE=ON -DSLIME_BUILD_BENCH=OFF) ;;
  esac
  echo "== $config: build"
  cmake -S . -B "build/$config" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "build/$config"
  echo "== $config: test"
  ctest --test-dir "build/$config" --output-on-failure -j"$jobs" --timeout 300
done
