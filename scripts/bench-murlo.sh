#!/bin/sh
# Figures for murlo: how long the first page and the way to the end take,
# and its memory on small and 1 GB files.
#
# Usage: scripts/bench-murlo.sh
# - time to first page: a real terminal (a private tmux server, 80 x 25
#   pane) from the start until the pane shows the last line of the first
#   page, over a 100 MB text file;
# - time to reach the end: the emulated time murlo takes for End over the
#   same file (what a user waits on a terminal, which follows the emulated
#   clock), from the virtual machine's report, and the host CPU time of that
#   run;
# - memory: maximum resident size (/usr/bin/time) for End over a 1 KB file,
#   the 100 MB file and a 1 GB sparse file (zero bytes: 80-character lines
#   up to the 12800-line limit).
set -eu

bin=${BATKIT_BIN_DIR:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
socket=batkit-bench-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

seq 1 1000 | sed 's/^/a short line /' | head -c 1024 > "$work/small.txt"
awk 'BEGIN { for (i = 0; i < 1400000; i++) printf "line %08d of a large text file, with some words to make it longer\n", i }' > "$work/large.txt"
truncate -s 1G "$work/sparse.bin"

# Time to first page in a real terminal.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "env -i HOME=$work TERM=screen PATH=/usr/bin:/bin XDG_RUNTIME_DIR=$work BATKIT_SOUND=off bash --norc --noprofile"
tmux -L "$socket" set -g escape-time 0
sleep 0.5
start=$(date +%s%N)
tmux -L "$socket" send-keys "$bin/murlo $work/large.txt" Enter
while ! tmux -L "$socket" capture-pane -p | grep -q "line 00000021"; do sleep 0.005; done
first_page_ms=$(( ($(date +%s%N) - start) / 1000000 ))
tmux -L "$socket" send-keys Escape

run_end() {  # file: prints "max_rss_kb elapsed_us cpu_s"
    BATKIT_MACHINE=virtual BATKIT_SOUND=off BATKIT_KEYS='<End><Esc>' BATKIT_REPORT="$work/report.json" \
        /usr/bin/time -f '%M %U %S' -o "$work/time" "$bin/murlo" "$1"
    elapsed=$(sed -n 's/^ *"elapsed_us": \([0-9]*\).*/\1/p' "$work/report.json")
    read -r rss user system < "$work/time"
    echo "$rss $elapsed $(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')"
}

read -r rss_small _ _ <<EOF2
$(run_end "$work/small.txt")
EOF2
read -r rss_large end_us cpu_large <<EOF2
$(run_end "$work/large.txt")
EOF2
read -r rss_sparse sparse_us cpu_sparse <<EOF2
$(run_end "$work/sparse.bin")
EOF2

printf "file sizes                      1 KB, %s MB, 1 GB sparse\n" "$(( $(stat -c %s "$work/large.txt") / 1048576 ))"
printf "first page on a terminal        %d ms (100 MB file, start to last line painted)\n" "$first_page_ms"
printf "End to the last page            %d ms emulated, %s s CPU (100 MB file, stops at line 12799)\n" "$((end_us / 1000))" "$cpu_large"
printf "End on the 1 GB sparse file     %d ms emulated, %s s CPU\n" "$((sparse_us / 1000))" "$cpu_sparse"
printf "max resident memory             %s KB (1 KB file), %s KB (100 MB), %s KB (1 GB)\n" "$rss_small" "$rss_large" "$rss_sparse"
