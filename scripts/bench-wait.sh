#!/bin/sh
# Figures for waiting: CPU used while a program waits 10 s for a key with
# nothing moving on the screen, and the time from a key to the program's
# end. Each program runs on a pseudo-terminal of 80 x 25 that answers the
# cursor position query as a terminal would; runs of the programs are
# interleaved; medians and ranges are printed.
#
# Usage: scripts/bench-wait.sh [cpu-runs [latency-runs]]   (default 3 and 15)
# Programs: machine_probe idle (the waiting service alone), velk /ask,
# pellivan /pauz from build/bin (or $BATKIT_BIN_DIR), and dialog --msgbox
# where it is installed, for comparison. CPU is the kernel's count of the
# process's time on a CPU (/proc/PID/schedstat) from 1 s after the start to
# 11 s; latency is from writing the key to the end of the process.
set -eu

cpu_runs=${1:-3}
latency_runs=${2:-15}
bin=${BATKIT_BIN_DIR:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$bin" "$cpu_runs" "$latency_runs" "$work" <<'PY'
import fcntl, os, pty, select, shutil, struct, sys, termios, time

bin_dir, cpu_runs, latency_runs, work = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
# name, command, the key that ends it
programs = [
    ("service", [os.path.join(bin_dir, "machine_probe"), "idle", "1000000", "22016"], b"x"),
    ("velk /ask", [os.path.join(bin_dir, "velk"), "/ask", "Go on?"], b"y"),
    ("pellivan /pauz", [os.path.join(bin_dir, "pellivan"), "/pauz"], b"x"),
]
if shutil.which("dialog"):
    programs.append(("dialog", [shutil.which("dialog"), "--msgbox", "Go on?", "6", "30"], b"\r"))


def start(argv):
    pid, fd = pty.fork()
    if pid == 0:
        env = {"TERM": "xterm-256color", "HOME": work, "XDG_RUNTIME_DIR": work, "PATH": "/usr/bin:/bin"}
        os.execve(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def pump(fd, seconds):
    """Reads what the program sends for that long, answering position queries."""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            return
        if b"\x1b[6n" in data:
            os.write(fd, b"\x1b[1;1R")


def on_cpu_ns(pid):
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[0])


def finish(pid, fd, key):
    os.write(fd, key)
    t0 = time.perf_counter()
    # A program still running 5 s after its key counts as lost (printed as such).
    while os.waitpid(pid, os.WNOHANG) == (0, 0):
        if time.perf_counter() - t0 > 5:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            break
        pump(fd, 0.0005)
    elapsed = time.perf_counter() - t0
    os.close(fd)
    return elapsed


cpu = {name: [] for name, _, _ in programs}
latency = {name: [] for name, _, _ in programs}
for _ in range(cpu_runs):
    for name, argv, key in programs:
        pid, fd = start(argv)
        pump(fd, 1.0)
        before = on_cpu_ns(pid)
        pump(fd, 10.0)
        cpu[name].append((on_cpu_ns(pid) - before) / 1e6)
        finish(pid, fd, key)
for _ in range(latency_runs):
    for name, argv, key in programs:
        pid, fd = start(argv)
        pump(fd, 0.4)
        latency[name].append(finish(pid, fd, key) * 1e3)


def summary(values, unit):
    values = sorted(values)
    return "median %7.2f %s (%.2f .. %.2f)" % (values[len(values) // 2], unit, values[0], values[-1])


print("CPU while waiting 10 s (%d runs each) and key -> exit (%d runs each)" % (cpu_runs, latency_runs))
for name, _, _ in programs:
    print("%-16s CPU %s   key->exit %s" % (name, summary(cpu[name], "ms"), summary(latency[name], "ms")))
PY
