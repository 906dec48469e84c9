#!/usr/bin/env bash
# Installs what is missing, builds the seven programs, and runs the demo tour
# in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only the programs the tour runs: no tests, no benchmarks, in a build
# folder of its own so a development build keeps its settings.
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=Release -DBATKIT_TESTS=OFF -DBATKIT_BENCHMARKS=OFF >/dev/null
cmake --build build-demo -j"$(nproc)" --target velk torquine skeldon murlo fenk garnovel pellivan
BATKIT_BIN="$PWD/build-demo/bin" exec bash examples/demo.sh
