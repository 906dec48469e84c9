#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo tour in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
BATKIT_BIN="$PWD/build/bin" exec bash examples/demo.sh
