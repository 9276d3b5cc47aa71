#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then a debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds the fuzz targets with clang and runs
# each briefly over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs="$(nproc)"
for config in release asan fuzz; do
  case "$config" in
    release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DPUDDLE_SANITIZE=ON -DSLIME_BUILD_BENCH=OFF) ;;
    # The fuzz targets alone (engine and framework with clang); each runs a few seconds under ctest.
    fuzz) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLIME_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14) ;;
  esac
  echo "== $config: build"
  cmake -S . -B "build/$config" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "build/$config"
  echo "== $config: test"
  ctest --test-dir "build/$config" --output-on-failure -j"$jobs" --timeout 300
done
