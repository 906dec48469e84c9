#!/bin/sh
# Figures for torquine waiting in a real terminal: the CPU time it uses per
# second of waiting (clock row and spinner running, no input), and the bytes
# it sends per clock step.
#
# Usage: scripts/bench-torquine.sh [seconds]   (default 10)
# Runs build/bin/torquine (or $BATKIT_BIN_DIR/torquine) on a pseudo-terminal
# of 80 x 25 with a private screen-state directory, lets the first page
# arrive, then reads what it sends for the given time while measuring its
# CPU time (utime + stime from /proc), and ends it with Esc.
set -eu

seconds=${1:-10}
bin=${BATKIT_BIN_DIR:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$bin/torquine" "$seconds" "$work" <<'PY'
import fcntl, os, pty, select, struct, sys, termios, time

torquine, seconds, work = sys.argv[1], float(sys.argv[2]), sys.argv[3]
args = [torquine, "176", "Main Menu", "Word processor", "Spreadsheet", "Mail", "Quit"]
ticks = os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

def read_for(fd, duration):
    data, end = b"", time.monotonic() + duration
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], max(0.0, end - time.monotonic()))
        if ready:
            data += os.read(fd, 65536)
    return data

pid, fd = pty.fork()
if pid == 0:
    env = {"TERM": "xterm-256color", "HOME": work, "XDG_RUNTIME_DIR": work, "PATH": "/usr/bin:/bin"}
    os.execve(torquine, args, env)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
first = read_for(fd, 1.0)
cpu0 = cpu_seconds(pid)
data = read_for(fd, seconds)
cpu1 = cpu_seconds(pid)
os.write(fd, b"\x1b")
try:
    while os.read(fd, 65536):
        pass
except OSError:
    pass
os.waitpid(pid, 0)
steps = seconds * 16  # one clock step every 62.5 ms
print("first page                 %d bytes" % len(first))
print("waiting                    %.1f s" % seconds)
print("CPU while waiting          %.2f ms per second" % ((cpu1 - cpu0) * 1e3 / seconds))
print("sent while waiting         %d bytes, %.1f bytes per clock step" % (len(data), len(data) / steps))
PY
