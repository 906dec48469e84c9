#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the normal build and all its tests (unit, whole-program, renderer, shell, tmux);
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. a short, reproducible run of every fuzz target (libFuzzer, clang): a fixed
#      seed and at most 50000 inputs, so the runs are short and repeatable.
# BATKIT_FUZZ_SECONDS caps the time per fuzz target (default 30, 0 skips fuzzing).
# For exploration, run a target in build-fuzz/bin without -seed for as long as you like.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
failed=0

echo "== build and test"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$jobs" || failed=1

echo "== build and test with ASan and UBSan"
scripts/build.sh build-sanitize -DBATKIT_SANITIZE=ON -DBATKIT_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE tmux || failed=1

seconds=${BATKIT_FUZZ_SECONDS:-30}
if [ "$seconds" -gt 0 ]; then
  echo "== fuzz targets, ${seconds}s each"
  CXX=clang++ CC=clang scripts/build.sh build-fuzz -DBATKIT_FUZZ=ON -DBATKIT_TESTS=OFF -DBATKIT_BENCHMARKS=OFF
  for target in build-fuzz/bin/fuzz_*; do
    [ -x "$target" ] || continue
    corpus="build-fuzz/corpus/$(basename "$target")"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    if "$target" -seed=1 -runs=50000 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        "$corpus" >"$corpus.log" 2>&1; then
      echo "$(basename "$target"): ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$corpus.log" | tail -1 || true))"
    else
      echo "$(basename "$target"): FAILED"; tail -40 "$corpus.log"; failed=1
    fi
  done
fi

if [ "$failed" -ne 0 ]; then
  echo "Some tests failed."
  exit 1
fi
echo "All tests passed."
