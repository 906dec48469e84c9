#!/bin/sh
# Figures for velk on a real terminal: time from start to the first present
# of the message window, and the bytes of that present.
#
# Usage: scripts/bench-velk.sh [runs]   (default 20)
# Runs build/bin/velk (or $BATKIT_BIN_DIR/velk) on a pseudo-terminal of
# 80 x 25 with a private screen-state directory, reads what it sends until
# the window's prompt has arrived, then presses a key to end it. Prints the
# median and the range over the runs.
set -eu

runs=${1:-20}
bin=${BATKIT_BIN_DIR:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$bin/velk" "$runs" "$work" <<'PY'
import fcntl, os, pty, select, struct, sys, termios, time

velk, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
args = [velk, "Backup finished", "All 1,024 files were copied", "to the second disk."]
times, sizes = [], []
for _ in range(runs):
    pid, fd = pty.fork()
    if pid == 0:
        env = {"TERM": "xterm-256color", "HOME": work, "XDG_RUNTIME_DIR": work, "PATH": "/usr/bin:/bin"}
        os.execve(velk, args, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.perf_counter()
    data = b""
    while b"To Continue" not in data:
        ready, _, _ = select.select([fd], [], [], 5)
        if not ready:
            break
        try:
            data += os.read(fd, 65536)
        except OSError:
            break
    times.append(time.perf_counter() - start)
    sizes.append(len(data))
    os.write(fd, b"x")
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)

times.sort(); sizes.sort()
mid = len(times) // 2
print("runs                       %d" % runs)
print("start to first window      median %.1f ms (%.1f .. %.1f ms)" % (times[mid] * 1e3, times[0] * 1e3, times[-1] * 1e3))
print("bytes of the first present median %d (%d .. %d)" % (sizes[mid], sizes[0], sizes[-1]))
PY
