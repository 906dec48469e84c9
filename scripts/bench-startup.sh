#!/bin/sh
# Start-up CPU of a message window: velk against dialog --msgbox (when
# dialog is installed), run interleaved in one pseudo-terminal size of
# 80 x 25, each until its window has been drawn, then ended with a key.
# CPU is user + system time of the process (wait4). Prints medians and
# the paired ratio.
#
# Usage: scripts/bench-startup.sh [runs]   (default 30)
set -eu

runs=${1:-30}
bin=${BATKIT_BIN_DIR:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$bin/velk" "$runs" "$work" <<'PY'
import fcntl, os, pty, select, shutil, struct, sys, termios

velk, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
text = "All 1,024 files were copied to the second disk."
commands = {"velk": ([velk, "Backup finished", text], b"To Continue")}
if shutil.which("dialog"):
    commands["dialog"] = (["dialog", "--msgbox", text, "8", "40"], b"OK")

def run(args, ready):
    pid, fd = pty.fork()
    if pid == 0:
        env = {"TERM": "xterm-256color", "HOME": work, "XDG_RUNTIME_DIR": work, "PATH": "/usr/bin:/bin"}
        os.execve(shutil.which(args[0]) or args[0], args, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    data = b""
    while ready not in data:
        r, _, _ = select.select([fd], [], [], 5)
        if not r:
            break
        data += os.read(fd, 65536)
    os.write(fd, b"\r")
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    _, _, usage = os.wait4(pid, 0)
    os.close(fd)
    return (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss

results = {name: [] for name in commands}
for _ in range(runs):
    for name, (args, ready) in commands.items():
        results[name].append(run(args, ready))
median = lambda xs: sorted(xs)[len(xs) // 2]
for name, values in results.items():
    print("%-7s CPU median %.2f ms" % (name, median([v[0] for v in values])))
if "dialog" in results:
    ratios = [a[0] / b[0] for a, b in zip(results["velk"], results["dialog"]) if b[0] > 0]
    print("velk / dialog CPU, paired median ratio %.2f" % median(ratios))
PY
