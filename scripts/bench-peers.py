#!/usr/bin/env python3
"""batkit side by side with dialog and whiptail, in one pseudo-terminal each run.

Every measure runs its subjects interleaved (a, b, a, b, ...) in an 80 x 25
pty and prints medians and the ratio to the peer:

  startup    CPU (user+sys) and peak memory of a yes/no question shown and
             answered as soon as it is drawn (velk /ask, dialog/whiptail --yesno)
  idle       CPU while the question waits 10 s for a key (from /proc schedstat)
  latency    key -> process exit, once the window is idle
  bytes      everything a whole question run sends to the terminal
  effects    bytes of each fenk effect (limit: about 25 KB for /vt)
  handoff    key -> exit with BATKIT_ENVFILE and 8000 variables, against none
  argfile    a run from a 10 MB argument file with its label at the top,
             against a 3-line one

Usage: scripts/bench-peers.py [--rounds N] [--only NAME,...] [--bin DIR]
Needs dialog and whiptail for the peer columns (apt-get install dialog whiptail).
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import tempfile
import termios
import time

ROWS, COLS = 25, 80


class Run:
    """One program in a fresh pty, its output counted."""

    def __init__(self, argv, env=None):
        self.start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            os.execvpe(argv[0], argv, {**os.environ, **(env or {})})
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.pid, self.fd, self.bytes = pid, fd, 0
        self.pidfd = os.pidfd_open(pid)
        self.status = None

    def drain(self, quiet_s, limit_s=10.0):
        """Reads output until none has come for quiet_s (or the process ends)."""
        end = time.monotonic() + limit_s
        while time.monotonic() < end:
            ready, _, _ = select.select([self.fd, self.pidfd], [], [], quiet_s)
            if not ready:
                return
            if self.fd in ready and not self.read_some():
                return
            if self.pidfd in ready and self.fd not in ready:
                return

    def read_some(self):
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        self.bytes += len(data)
        return bool(data)

    def peak_kib(self):
        """Peak resident memory of the program so far (its own, after exec)."""
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def cpu_ns(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def key_to_exit(self, key):
        """Sends key and answers seconds until the process has ended."""
        sent = time.monotonic()
        os.write(self.fd, key)
        while True:
            ready, _, _ = select.select([self.fd, self.pidfd], [], [], 5)
            if self.fd in ready:
                self.read_some()
            if self.pidfd in ready:
                return time.monotonic() - sent
            if not ready:
                raise RuntimeError("no exit after the key")

    def finish(self):
        """Waits for the end; answers (cpu seconds, peak KiB)."""
        while self.read_some():
            pass
        _, status, usage = os.wait4(self.pid, 0)
        os.close(self.fd)
        os.close(self.pidfd)
        self.status = status
        return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def interleave(rounds, subjects, measure):
    """subjects: {name: subject}; answers {name: [values]} measured in turn."""
    results = {name: [] for name in subjects}
    for _ in range(rounds):
        for name, subject in subjects.items():
            results[name].append(measure(subject))
    return results


def report(title, results, unit, scale=1.0, peer=None):
    print(f"\n{title}")
    medians = {name: statistics.median(values) * scale for name, values in results.items()}
    base = medians.get(peer) if peer else None
    for name, value in medians.items():
        ratio = f"   {value / base:5.2f} x {peer}" if base else ""
        print(f"  {name:34s} {value:10.2f} {unit}{ratio}")


def message_subjects(bin_dir):
    subjects = {
        "velk /ask": ([f"{bin_dir}/velk", "/ask", "Continue?"], b"y"),
    }
    if shutil.which("dialog"):
        subjects["dialog --yesno"] = (["dialog", "--yesno", "Continue?", "6", "30"], b"\r")
    if shutil.which("whiptail"):
        subjects["whiptail --yesno"] = (["whiptail", "--yesno", "Continue?", "8", "30"], b"\r")
    return subjects


def base_env():
    runtime = tempfile.mkdtemp(prefix="batkit-bench-")
    return {"TERM": "xterm-256color", "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}


def measure_startup(subject):
    argv, key = subject
    run = Run(argv, base_env())
    run.drain(0.15)
    peak = run.peak_kib()
    run.key_to_exit(key)
    cpu, _ = run.finish()
    return (cpu, peak)


def measure_idle(subject):
    argv, key = subject
    run = Run(argv, base_env())
    run.drain(0.3)
    before = run.cpu_ns()
    time.sleep(10)
    after = run.cpu_ns()
    run.key_to_exit(key)
    run.finish()
    return (after - before) / 1e6


def measure_latency(subject):
    argv, key = subject
    run = Run(argv, base_env())
    run.drain(0.3)
    latency = run.key_to_exit(key)
    run.finish()
    return latency * 1000


def measure_bytes(subject):
    argv, key = subject
    run = Run(argv, base_env())
    run.drain(0.3)
    run.key_to_exit(key)
    run.finish()
    return run.bytes


def split(results, index):
    return {name: [v[index] for v in values] for name, values in results.items()}


def bench_messages(args, only):
    subjects = message_subjects(args.bin)
    peer = "dialog --yesno" if "dialog --yesno" in subjects else None
    if "startup" in only:
        results = interleave(args.rounds, subjects, measure_startup)
        report("start-up CPU of a question window (user+sys)", split(results, 0), "ms", 1000, peer)
        report("peak memory", split(results, 1), "KiB", 1, peer)
    if "latency" in only:
        report("key -> exit", interleave(args.rounds, subjects, measure_latency), "ms", 1, peer)
    if "bytes" in only:
        report("bytes of a whole question run", interleave(args.rounds, subjects, measure_bytes), "B", 1, peer)
    if "idle" in only:
        rounds = max(1, args.rounds // 4)
        report("CPU while waiting 10 s for a key", interleave(rounds, subjects, measure_idle), "ms", 1, peer)


def bench_effects(args):
    effects = ["", "/hz", "/vt", "/in", "/out", "/wl", "/wr", "/wd", "/wu"]
    subjects = {f"fenk +31 {e}".strip(): [f"{args.bin}/fenk", "+31"] + ([e] if e else []) for e in effects}

    def measure(argv):
        run = Run(argv, base_env())
        run.finish()
        return run.bytes

    report("bytes of each fenk effect", interleave(max(1, args.rounds // 4), subjects, measure), "B")


def bench_handoff(args):
    velk = [f"{args.bin}/velk", "/ask", "Continue?"]
    many = {f"BENCH_VARIABLE_{i}": f"value {i}" for i in range(8000)}

    def measure(with_file):
        env = base_env()
        if with_file:
            env.update(many)
            env["BATKIT_ENVFILE"] = os.path.join(env["XDG_RUNTIME_DIR"], "env")
        run = Run(velk, env)
        run.drain(0.3)
        latency = run.key_to_exit(b"y")
        run.finish()
        return latency * 1000

    subjects = {"velk, no hand-off": False, "velk, hand-off of 8000 variables": True}
    report("key -> exit with the environment hand-off", interleave(args.rounds, subjects, measure), "ms", 1,
           "velk, no hand-off")


def bench_argfile(args):
    folder = tempfile.mkdtemp(prefix="batkit-argfile-")
    small = os.path.join(folder, "small.txt")
    large = os.path.join(folder, "large.txt")
    with open(small, "w") as f:
        f.write("@A\n/ask\nContinue?\n@B\n")
    with open(large, "w") as f:
        f.write("@A\n/ask\nContinue?\n@B\n")
        line = "x" * 70 + "\n"
        f.write(line * (10 * 1024 * 1024 // len(line)))

    def measure(path):
        run = Run([f"{args.bin}/velk", f"{path}@A"], base_env())
        run.drain(0.15)
        run.key_to_exit(b"y")
        cpu, _ = run.finish()
        return cpu * 1000

    subjects = {"velk, 3-line argument file": small, "velk, 10 MB argument file": large}
    report("CPU of a run from an argument file", interleave(args.rounds, subjects, measure), "ms", 1,
           "velk, 3-line argument file")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--only", default="startup,latency,bytes,idle,effects,handoff,argfile")
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    only = set(args.only.split(","))
    bench_messages(args, only)
    if "effects" in only:
        bench_effects(args)
    if "handoff" in only:
        bench_handoff(args)
    if "argfile" in only:
        bench_argfile(args)


if __name__ == "__main__":
    main()
