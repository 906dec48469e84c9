#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the normal build (warnings are errors) and all its tests (unit,
#      whole-program, renderer, shell, tmux);
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (without the tmux tests and the Debian package, which is of release builds);
#   3. a short, reproducible run of every fuzz target (libFuzzer, clang): a fixed
#      seed, at most 50000 inputs each, and a fixed total time for all of them.
# BATKIT_FUZZ_SECONDS is the total time of the fuzz stage (default 300, 0 skips
# fuzzing). For exploration, run a target in build-fuzz/bin without -seed.
# Each stage's time is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
failed=0
stage_names=()
stage_seconds=()

# stage NAME COMMAND...: runs a stage, records its time, notes a failure.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@" || { echo "-- $name: FAILED"; failed=1; }
  stage_names+=("$name")
  stage_seconds+=($((SECONDS - start)))
}

fuzz_all() {
  local total=$1 targets=(build-fuzz/bin/fuzz_*)
  local each=$((total / ${#targets[@]}))
  [ "$each" -gt 0 ] || each=1
  local result=0
  for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    local name corpus seeds=()
    name=$(basename "$target")
    corpus="build-fuzz/corpus/$name"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    # fuzz/seeds/<target>/ holds inputs to start from, run first: ones that
    # once found a fault, and whole inputs the fuzzer would take long to build.
    [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds=("fuzz/seeds/${name#fuzz_}")
    if "$target" -seed=1 -runs=50000 -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 \
        "$corpus" "${seeds[@]}" >"$corpus.log" 2>&1 && ! grep -q "runtime error:" "$corpus.log"; then
      echo "$(basename "$target"): ok ($(grep -o 'Done [0-9]* runs in [0-9]* second' "$corpus.log" | tail -1 || true)s)"
    else
      echo "$(basename "$target"): FAILED"; tail -40 "$corpus.log"; result=1
    fi
  done
  return $result
}

stage "install packages" scripts/setup.sh
stage "build" scripts/build.sh build -DBATKIT_WERROR=ON
stage "test" ctest --test-dir build --output-on-failure -j"$jobs"
stage "build with ASan and UBSan" \
  scripts/build.sh build-sanitize -DBATKIT_WERROR=ON -DBATKIT_SANITIZE=ON -DBATKIT_BENCHMARKS=OFF
stage "test with ASan and UBSan" \
  env ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE "tmux|package"

seconds=${BATKIT_FUZZ_SECONDS:-300}
if [ "$seconds" -gt 0 ]; then
  stage "build fuzz targets (clang)" env CXX=clang++ CC=clang \
    scripts/build.sh build-fuzz -DBATKIT_WERROR=ON -DBATKIT_FUZZ=ON -DBATKIT_TESTS=OFF -DBATKIT_BENCHMARKS=OFF
  stage "fuzz, ${seconds}s in all" fuzz_all "$seconds"
fi

echo "== stage times"
for i in "${!stage_names[@]}"; do
  printf '%6ds  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"
done
printf '%6ds  all\n' "$SECONDS"

if [ "$failed" -ne 0 ]; then
  echo "Some tests failed."
  exit 1
fi
echo "All tests passed."
