#!/usr/bin/env bash
# Whole-program figures of the terminal backend, measured in a tmux pane of
# 80x25 (a real terminal):
#   - wall time of a run that paints the whole screen and exits (start to
#     first present and out), with hyperfine;
#   - CPU time used while a program idles at a key wait for 5 s, with the
#     key script holding the key back and with the keyboard.
# Usage: scripts/bench-terminal.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
probe=$build/bin/machine_probe
for tool in tmux hyperfine; do
  command -v "$tool" >/dev/null || { echo "bench-terminal: $tool is not installed" >&2; exit 1; }
done
[ -x "$probe" ] || { echo "bench-terminal: $probe is not built" >&2; exit 1; }

socket=batkit-bench-$$
work=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
tmux -L "$socket" -f /dev/null new-session -d -s b -x 80 -y 25 "env PS1='$ ' bash --norc --noprofile"
tmux -L "$socket" set -s escape-time 0

# Runs a command line in the pane and waits until it has finished.
pane_run() {
  rm -f "$work/done"
  tmux -L "$socket" send-keys -t b -l "export XDG_RUNTIME_DIR=$work/runtime; $1; touch $work/done"
  tmux -L "$socket" send-keys -t b Enter
  while [ ! -e "$work/done" ]; do sleep 0.1; done
}

echo "== start to first present and exit (fill the screen, 20 runs)"
pane_run "hyperfine -N --warmup 3 --runs 20 --export-json $work/fill.json '$probe fill 1E' '$probe fill 4F' >/dev/null 2>&1"
python3 - "$work/fill.json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print("  %-40s mean %.2f ms  min %.2f ms" % (r["command"].split("/")[-1], r["mean"] * 1e3, r["min"] * 1e3))
PY

echo "== CPU while idle at a key wait for 5 s"
pane_run "BATKIT_KEYS='<wait 5s>x' /usr/bin/time -f '%U %S %e' -o $work/script.time $probe wait"
read -r user sys wall < "$work/script.time"
echo "  key script (<wait 5s>): user ${user}s sys ${sys}s over ${wall}s"
( sleep 5; tmux -L "$socket" send-keys -t b x ) &
pane_run "/usr/bin/time -f '%U %S %e' -o $work/keyboard.time $probe wait"
wait
read -r user sys wall < "$work/keyboard.time"
echo "  keyboard: user ${user}s sys ${sys}s over ${wall}s"
