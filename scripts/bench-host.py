#!/usr/bin/env python3
"""The console host (batkit run) side by side with tmux as the peer, and
with the same script run directly on the terminal where that is the
yardstick. Subjects are interleaved, round after round; figures are medians.

Every subject is started straight onto a pseudo-terminal of 80 x 25 with
posix_spawn (a new session, the pty as its controlling terminal), never from
a forked interpreter, so the CPU counted is the subject's own:
/proc/PID/schedstat (run time in ns) and the context switches in
/proc/PID/status of the host process, or of tmux's client and server.

  idle        CPU ms and wake-ups per 10 s while the script sleeps
  latency     a key to the inner program (cat in raw mode) and its echo
              back on the outer terminal, in ms
  velk bytes  bytes the outer terminal gets for a whole velk message run
              (a key ends it); direct: velk alone on the terminal
  cat 10 MB   wall time and the subject's own CPU for cat of a 10 MB text

Usage: scripts/bench-host.py [ROUNDS]   (default 5; build/bin or $BATKIT_BIN_DIR)
"""
import os
import select
import shutil
import statistics
import sys
import tempfile
import time

BIN = os.path.abspath(os.environ.get("BATKIT_BIN_DIR", os.path.join(os.path.dirname(__file__), "..", "build", "bin")))
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
WORK = tempfile.mkdtemp(prefix="bench-host-")
TMUX_CONF = os.path.join(WORK, "tmux.conf")
with open(TMUX_CONF, "w") as f:
    f.write("set -g status off\nset -s escape-time 0\n")


def environment():
    return {"TERM": "xterm-256color", "HOME": WORK, "XDG_RUNTIME_DIR": WORK, "LANG": "C.UTF-8",
            "PATH": BIN + ":/usr/bin:/bin"}


class Pty:
    """A subject started on a fresh 80 x 25 pseudo-terminal."""

    def __init__(self, argv):
        import fcntl, struct, termios
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        name = os.ttyname(slave)
        os.close(slave)
        actions = [(os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        self.start = time.monotonic()
        self.pid = os.posix_spawn(argv[0], argv, environment(), file_actions=actions, setsid=True)
        self.output = b""

    def read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.master, 1 << 16)
        except OSError:
            return False
        self.output += chunk
        return bool(chunk)

    def wait_for(self, marker, timeout=60):
        deadline = time.monotonic() + timeout
        while marker not in self.output and time.monotonic() < deadline:
            self.read(0.05)
        return marker in self.output

    def finish(self):
        while self.read(0.5):
            pass
        os.waitpid(self.pid, 0)
        os.close(self.master)


def proc_cpu_ns(pid):
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            return int(f.read().split()[0])
    except OSError:
        return 0


def proc_wakeups(pid):
    count = 0
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    count += int(line.split()[1])
    except OSError:
        pass
    return count


def script(name, body):
    path = os.path.join(WORK, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, 0o755)
    return path


class Subject:
    def __init__(self, name):
        self.name = name
        self.count = 0

    def start(self, script_path):
        raise NotImplementedError

    def pids(self, pty):
        return [pty.pid]

    def end(self, pty):
        pty.finish()

    def cleanup(self):
        pass


class Direct(Subject):
    def start(self, script_path):
        return Pty([script_path])


class Host(Subject):
    def start(self, script_path):
        return Pty([os.path.join(BIN, "batkit"), "run", script_path])


class Tmux(Subject):
    def start(self, script_path):
        self.count += 1
        self.socket = "bench-host-%d-%d" % (os.getpid(), self.count)
        tmux = shutil.which("tmux")
        return Pty([tmux, "-L", self.socket, "-f", TMUX_CONF, "new-session", "-x", "80", "-y", "25", script_path])

    def pids(self, pty):
        import subprocess
        server = subprocess.run(["tmux", "-L", self.socket, "display", "-p", "#{pid}"], capture_output=True,
                                text=True).stdout.strip()
        return [pty.pid] + ([int(server)] if server.isdigit() else [])

    def cleanup(self):
        import subprocess
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def sample(pids):
    return sum(proc_cpu_ns(p) for p in pids), sum(proc_wakeups(p) for p in pids)


def measure_idle(subject):
    pty = subject.start(script("idle.sh", "echo READY; sleep 13"))
    pty.wait_for(b"READY")
    time.sleep(1.5)
    pids = subject.pids(pty)
    cpu0, wake0 = sample(pids)
    time.sleep(10)
    cpu1, wake1 = sample(pids)
    subject.end(pty)
    return (cpu1 - cpu0) / 1e6, wake1 - wake0


def measure_latency(subject, keys=200):
    pty = subject.start(script("echo.sh", "stty raw -echo; echo READY; exec cat"))
    pty.wait_for(b"READY")
    time.sleep(0.5)
    while pty.read(0.05):
        pass
    times = []
    for i in range(keys):
        key = bytes([ord("a") + i % 26])
        before = len(pty.output)
        t0 = time.perf_counter()
        os.write(pty.master, key)
        while key not in pty.output[before:]:
            if not pty.read(2):
                break
        times.append((time.perf_counter() - t0) * 1000)
        time.sleep(0.005)
    os.close(pty.master)
    os.waitpid(pty.pid, 0)
    subject.cleanup()
    return statistics.median(times)


def measure_velk_bytes(subject):
    path = script("velk.sh", "exec velk 'Backup finished' 'All 1,024 files were copied' 'to the second disk.'")
    pty = subject.start(path)
    pty.wait_for(b"To Continue", 20)
    time.sleep(0.2)
    os.write(pty.master, b"x")
    subject.end(pty)
    return len(pty.output)


BIG = os.path.join(WORK, "big.txt")


def measure_cat(subject):
    pty = subject.start(script("cat.sh", "cat '%s'; echo CAT''-DONE; sleep 2" % BIG))
    pids = None
    while pids is None or len(pids) < (2 if isinstance(subject, Tmux) else 1):
        pids = subject.pids(pty)
        if len(pids) < (2 if isinstance(subject, Tmux) else 1):
            time.sleep(0.01)
    pty.wait_for(b"CAT-DONE", 120)
    wall = time.monotonic() - pty.start
    cpu, _ = sample(pids)
    subject.end(pty)
    return wall * 1000, cpu / 1e6


def main():
    with open(BIG, "w") as f:
        line = 0
        while f.tell() < 10 << 20:
            line += 1
            f.write("%08d the quick brown fox jumps over the lazy dog %s\n" % (line, "." * (line % 23)))
    subjects = [Direct("direct"), Host("batkit run"), Tmux("tmux")]
    results = {}

    def add(key, value):
        results.setdefault(key, []).append(value)

    for round_number in range(ROUNDS):
        for subject in subjects:
            add((subject.name, "latency ms"), measure_latency(subject))
            add((subject.name, "velk bytes"), measure_velk_bytes(subject))
            if isinstance(subject, Direct):
                continue
            cpu, wakes = measure_idle(subject)
            add((subject.name, "idle CPU ms / 10 s"), cpu)
            add((subject.name, "idle wake-ups / 10 s"), wakes)
            wall, cpu = measure_cat(subject)
            add((subject.name, "cat 10 MB wall ms"), wall)
            add((subject.name, "cat 10 MB CPU ms"), cpu)
        print("round %d of %d done" % (round_number + 1, ROUNDS), file=sys.stderr)
    print("%-12s %-22s %10s   (median of %d)" % ("subject", "figure", "value", ROUNDS))
    for (name, figure), values in sorted(results.items(), key=lambda item: (item[0][1], item[0][0])):
        print("%-12s %-22s %10.2f" % (name, figure, statistics.median(values)))


try:
    main()
finally:
    shutil.rmtree(WORK, ignore_errors=True)
