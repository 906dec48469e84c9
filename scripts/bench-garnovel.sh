#!/bin/sh
# Figures for garnovel: time per call in a shell loop, against the host's
# own file tests (`test -f`, a shell builtin, and `stat`, a program).
#
# Usage: scripts/bench-garnovel.sh [calls]   (default 200 calls per loop)
# Runs build/bin/garnovel (or $BATKIT_BIN_DIR/garnovel) through hyperfine:
# each benchmark is one shell loop of that many calls; the mean of a loop
# divided by the calls is the time per call. garnovel runs on the terminal
# backend (on the terminal you start this from, if any) with a private
# screen-state directory, and once more on the virtual machine.
set -eu

calls=${1:-200}
bin=${BATKIT_BIN_DIR:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
command -v hyperfine >/dev/null || { echo "bench-garnovel: hyperfine is not installed" >&2; exit 1; }

file=/etc/passwd
loop() {
    printf 'i=0; while [ $i -lt %s ]; do %s; i=$((i + 1)); done' "$calls" "$1"
}

export XDG_RUNTIME_DIR="$work"
hyperfine --shell=sh --warmup 2 --runs 10 --ignore-failure --export-json "$work/out.json" \
    -n "test -f (builtin)" "$(loop "test -f $file")" \
    -n "stat" "$(loop "stat -c %s $file >/dev/null")" \
    -n "garnovel /dfx" "$(loop "'$bin/garnovel' /dfx $file")" \
    -n "garnovel /day" "$(loop "'$bin/garnovel' /day")" \
    -n "garnovel /fsiz (virtual)" "$(loop "BATKIT_MACHINE=virtual '$bin/garnovel' /fsiz $file")" \
    >/dev/null

python3 - "$work/out.json" "$calls" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
calls = int(sys.argv[2])
print("%-26s %12s %12s" % ("command", "per call", "user+sys"))
for r in results:
    per = r["mean"] / calls * 1000
    cpu = (r["user"] + r["system"]) / calls * 1000
    print("%-26s %9.3f ms %9.3f ms" % (r["command"], per, cpu))
PY
