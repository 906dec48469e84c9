#!/bin/sh
# Figures for pellivan on a real terminal: bytes sent per frame and CPU
# time per second of display, for "/peri" at speed 30 (about 30 frames a
# second, the busiest mode: two rows and two columns change every frame).
#
# Usage: scripts/bench-pellivan.sh [seconds]   (default 5)
# Runs build/bin/pellivan (or $BATKIT_BIN_DIR/pellivan) in a private tmux
# server with an 80 x 25 pane, counts the bytes the pane receives while
# the display runs, and reads user + system time with /usr/bin/time.
set -eu

seconds=${1:-5}
bin=${BATKIT_BIN_DIR:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
socket=batkit-bench-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "env -i HOME=$work TERM=screen PATH=/usr/bin:/bin XDG_RUNTIME_DIR=$work bash --norc --noprofile"
tmux -L "$socket" set -g escape-time 0
tmux -L "$socket" send-keys "/usr/bin/time -f '%U %S %e' -o $work/time $bin/pellivan /peri 30 'Benchmark message around the edge'; echo \$? > $work/done" Enter

# Let the first full paint pass, then count only the frames that follow.
sleep 1
tmux -L "$socket" pipe-pane -o "cat > $work/bytes"
sleep "$seconds"
tmux -L "$socket" pipe-pane
tmux -L "$socket" send-keys x
for _ in $(seq 50); do [ -s "$work/done" ] && break; sleep 0.1; done

bytes=$(wc -c < "$work/bytes")
read -r user system elapsed < "$work/time"
awk -v bytes="$bytes" -v s="$seconds" -v u="$user" -v sys="$system" -v e="$elapsed" -v status="$(cat "$work/done")" 'BEGIN {
    frames = s * 1000000 / 33024
    printf "exit status            %s\n", status
    printf "display time measured  %.1f s (%.0f frames at 33024 us)\n", s, frames
    printf "bytes sent             %d (%.0f bytes/s)\n", bytes, bytes / s
    printf "bytes per frame        %.0f\n", bytes / frames
    printf "CPU (user+system)      %.2f s over %.2f s run = %.1f ms per second of display\n", u + sys, e, (u + sys) * 1000 / e
}'
