#!/usr/bin/env python3
"""The programs' own cost, side by side with dialog, less, tput, test and true.

Every run is spawned straight onto a fresh 80 x 25 pty by bench/pty_launch
(a small C launcher, built here): its CPU and peak memory are those of the
program alone, not of a forked interpreter. Subjects run interleaved (a, b,
a, b, ...) for --rounds rounds; medians and ratios to the peer are printed.

  start     exec -> exit CPU of `NAME --version` of every program, against
            `dialog --version` and /bin/true
  skeldon   a shell script of 20 skeldon calls against 20 tput calls
  dfx       `garnovel /dfx FILE` against `test -e FILE` (/usr/bin/test), alone
            and 20 times in one shell script
  memory    peak memory of a question answered at once (velk /ask, dialog
            --yesno), then of a typical call of every other program (a
            pager's first page: murlo, less)
  key       key -> exit of a question window (velk /ask, dialog --yesno)
  pgdn      CPU per PgDn of murlo against less (40 PgDn, less the run
            with none)
  handoff   CPU of the environment hand-off of 8000 variables (velk with
            and without BATKIT_ENVFILE, both with the 8000 variables)
  frames    CPU per animation frame of torquine's clock and two of
            pellivan's marquees against bench/frame_loop, a C loop writing
            the same bytes per frame at the same pace: the program's own run
            time (/proc/PID/schedstat) over its write calls (/proc/PID/io)
            in a 4 s window after 1 s of warm-up; with --together the program
            and its loop run at the same time, each on a CPU of its own
  size      bytes of the installed programs (build/bin, stripped copies; each
            file once, the program names being links to one executable)

Usage: scripts/bench-launch.py [--rounds N] [--only NAME,...] [--bin DIR] [--together]
Installs dialog with apt-get when it is missing and it can (root).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
PGDN, ESC = "\\e[6~", "\\e"


def build_tool(folder, name, libraries=()):
    tool = os.path.join(folder, name)
    subprocess.run(["cc", "-O2", "-o", tool, os.path.join(SOURCE, "bench", name + ".c"), *libraries], check=True)
    return tool


def ensure_peers():
    if shutil.which("dialog") is None and os.geteuid() == 0 and shutil.which("apt-get"):
        subprocess.run(["apt-get", "install", "-y", "-qq", "dialog"], check=False,
                       stdout=subprocess.DEVNULL)


class Launcher:
    def __init__(self, path, env):
        self.path, self.env = path, env

    def run(self, argv, keys=None, quiet_ms=150, extra_env=None, after_ms=None):
        """Answers (cpu ms, peak KiB, bytes, key->exit ms, status, reads).
        With after_ms the keys go after that time, whether output is quiet or not."""
        timing = ["-a", str(after_ms)] if after_ms is not None else ["-q", str(quiet_ms)]
        command = [self.path, *timing] + (["-k", keys] if keys else []) + ["--"] + argv
        out = subprocess.run(command, env={**self.env, **(extra_env or {})}, capture_output=True, text=True,
                             check=True).stdout.split()
        cpu_us, peak, sent, key_us, status, reads = (int(v) for v in out)
        return cpu_us / 1000, peak, sent, key_us / 1000, status, reads


def interleave(rounds, subjects, measure):
    results = {name: [] for name in subjects}
    for _ in range(rounds):
        for name, subject in subjects.items():
            results[name].append(measure(subject))
    return results


def report(title, results, unit, peers=()):
    print(f"\n{title}")
    medians = {name: statistics.median(values) for name, values in results.items()}
    for name, value in medians.items():
        ratios = "".join(f"   {value / medians[p]:5.2f} x {p}" for p in peers if p in medians and medians[p] and p != name)
        print(f"  {name:34s} {value:10.2f} {unit}{ratios}", flush=True)


def column(results, index):
    return {name: [v[index] for v in values] for name, values in results.items()}


PROGRAMS = ["velk", "torquine", "skeldon", "murlo", "fenk", "garnovel", "pellivan", "batkit"]


def bench_start(args, launch):
    subjects = {f"{p} --version": [f"{args.bin}/{p}", "--version"] for p in PROGRAMS}
    if shutil.which("dialog"):
        subjects["dialog --version"] = ["dialog", "--version"]
    subjects["/bin/true"] = ["/bin/true"]
    results = interleave(args.rounds, subjects, lambda argv: launch.run(argv))
    report("exec -> exit CPU", column(results, 0), "ms", ("dialog --version", "/bin/true"))


def bench_skeldon(args, launch):
    skeldon = f"{args.bin}/skeldon"
    calls = "; ".join(f"{skeldon} /schr +31 H {row} 10 30 '#'" for row in range(1, 21))
    tputs = "; ".join(f"tput cup {row} 10" for row in range(1, 21))
    subjects = {"20 skeldon calls": ["sh", "-c", calls], "20 tput calls": ["sh", "-c", tputs]}
    results = interleave(args.rounds, subjects, lambda argv: launch.run(argv))
    report("a screen of 20 calls (the shell included), CPU", column(results, 0), "ms", ("20 tput calls",))
    report("  and their bytes", column(results, 2), "B", ("20 tput calls",))


def bench_dfx(args, launch):
    target = os.path.join(SOURCE, "README.md")
    subjects = {"garnovel /dfx": [f"{args.bin}/garnovel", "/dfx", target], "test -e": ["/usr/bin/test", "-e", target]}
    results = interleave(args.rounds, subjects, lambda argv: launch.run(argv))
    report("does a file exist, CPU (a new terminal session each run)", column(results, 0), "ms", ("test -e",))
    # As a script asks, in one session: the screen file is there after the first call.
    scripts = {f"20 x {name}": ["sh", "-c", "; ".join([" ".join(argv)] * 20)] for name, argv in subjects.items()}
    results = interleave(args.rounds, scripts, lambda argv: launch.run(argv))
    report("  20 in one script (the shell included)", column(results, 0), "ms", ("20 x test -e",))


def bench_memory_and_key(args, launch, only):
    subjects = {"velk /ask": ([f"{args.bin}/velk", "/ask", "Continue?"], "y")}
    if shutil.which("dialog"):
        subjects["dialog --yesno"] = (["dialog", "--yesno", "Continue?", "6", "30"], "\\r")
    results = interleave(args.rounds, subjects, lambda s: launch.run(s[0], keys=s[1], quiet_ms=300))
    if "memory" in only:
        report("a question answered: peak memory", column(results, 1), "KiB", ("dialog --yesno",))
        report("  its CPU", column(results, 0), "ms", ("dialog --yesno",))
    if "key" in only:
        report("key -> exit of a question", column(results, 3), "ms", ("dialog --yesno",))
    if "memory" in only:
        bench_memory_of_all(args, launch)


def bench_memory_of_all(args, launch):
    """Peak memory of a typical call of every other program, against dialog and less."""
    with tempfile.TemporaryDirectory() as folder:
        path = text_file(folder)
        b = args.bin
        subjects = {
            "murlo FILE": ([f"{b}/murlo", path], ESC),
            "less FILE": (["less", path], "q"),
            "torquine menu": ([f"{b}/torquine", "Menu", "One", "Two", "Three"], ESC),
            "skeldon /schr": ([f"{b}/skeldon", "/schr", "+31", "H", "2", "10", "30", "#"], None),
            "fenk /vt": ([f"{b}/fenk", "/vt"], None),
            "garnovel /dfx": ([f"{b}/garnovel", "/dfx", path], None),
            "pellivan /peri": ([f"{b}/pellivan", "/peri", "30", "Benchmark message"], "x"),
        }
        if shutil.which("dialog"):
            subjects["dialog --yesno"] = (["dialog", "--yesno", "Continue?", "6", "30"], "\\r")
        # Keys go 500 ms in, whether the screen is quiet or not (the menu's clock and the
        # marquee never are).
        results = interleave(args.rounds, subjects, lambda s: launch.run(s[0], keys=s[1], after_ms=500))
        report("every program: peak memory", column(results, 1), "KiB", ("dialog --yesno", "less FILE"))


def text_file(folder):
    path = os.path.join(folder, "pages.txt")
    with open(path, "w") as f:
        for i in range(20000):
            f.write(f"line {i:6d}: the quick brown fox jumps over the lazy dog {i * 7919 % 100000:05d}\n")
    return path


def bench_pgdn(args, launch, folder):
    path = text_file(folder)
    pages = 40
    subjects = {
        "murlo": ([f"{args.bin}/murlo", path], ESC),
        f"murlo +{pages} PgDn": ([f"{args.bin}/murlo", path], PGDN * pages + ESC),
        "less": (["less", path], "q"),
        f"less +{pages} PgDn": (["less", path], PGDN * pages + "q"),
    }
    results = interleave(args.rounds, subjects, lambda s: launch.run(s[0], keys=s[1], quiet_ms=300))
    cpu = column(results, 0)
    per_page = {
        "murlo": [(b - a) / pages for a, b in zip(cpu["murlo"], cpu[f"murlo +{pages} PgDn"])],
        "less": [(b - a) / pages for a, b in zip(cpu["less"], cpu[f"less +{pages} PgDn"])],
    }
    report("pager: CPU per PgDn", per_page, "ms", ("less",))
    report("pager: peak memory of a run", column(results, 1), "KiB", ("less",))


def bench_handoff(args, launch):
    many = {f"BENCH_VARIABLE_{i}": f"value {i}" for i in range(8000)}
    runtime = launch.env["XDG_RUNTIME_DIR"]
    velk = [f"{args.bin}/velk", "/ask", "Continue?"]
    subjects = {"velk, 8000 variables": {}, "velk, 8000 variables handed off":
                {"BATKIT_ENVFILE": os.path.join(runtime, "env")}}

    def measure(extra):
        return launch.run(velk, keys="y", quiet_ms=300, extra_env={**many, **extra})

    cpu = column(interleave(args.rounds, subjects, measure), 0)
    cost = [b - a for a, b in zip(cpu["velk, 8000 variables"], cpu["velk, 8000 variables handed off"])]
    report("environment hand-off", {**cpu, "the hand-off's own CPU": cost}, "ms")


def child_counters(launcher_pid):
    """(run time ns, write calls, bytes written) of the program pty_launch started: its own
    scheduler run time and I/O counters, read from /proc while it runs."""
    with open(f"/proc/{launcher_pid}/task/{launcher_pid}/children") as f:
        child = int(f.read().split()[0])
    with open(f"/proc/{child}/schedstat") as f:
        run_ns = int(f.read().split()[0])
    io = {}
    with open(f"/proc/{child}/io") as f:
        for line in f:
            name, value = line.split(":")
            io[name] = int(value)
    return run_ns, io["syscw"], io["wchar"]


def bench_frames(args, launch, frame_loop):
    # The steady state only: the program's run time and write calls are read
    # at the start and at the end of a window after a warm-up, so that its
    # start and its ending count for nothing. Each frame is one write.
    warm_s, window_s = 1.0, 4.0
    animations = {
        "torquine clock": ([f"{args.bin}/torquine", "176", "Main Menu", "Word processor", "Spreadsheet", "Mail",
                            "Quit"], ESC),
        "pellivan /peri 30": ([f"{args.bin}/pellivan", "/peri", "30", "Benchmark message around the edge"], "x"),
        "pellivan /row 30 12": ([f"{args.bin}/pellivan", "/row", "30", "12", "Benchmark message around the edge"], "x"),
    }

    def started(argv, keys, cpu=None):
        after_ms = int((warm_s + window_s + 0.5) * 1000)
        command = [launch.path, "-a", str(after_ms), "-k", keys, "--", *argv]
        pin = (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None
        return subprocess.Popen(command, env=launch.env, stdout=subprocess.DEVNULL, preexec_fn=pin)

    def measured(runners):
        """(CPU us, bytes, ms between frames) per frame in the window, of each runner."""
        time.sleep(warm_s)
        before = {name: child_counters(runner.pid) for name, runner in runners.items()}
        time.sleep(window_s)
        after = {name: child_counters(runner.pid) for name, runner in runners.items()}
        for runner in runners.values():
            runner.wait()
        result = {}
        for name in runners:
            frames = max(after[name][1] - before[name][1], 1)
            result[name] = ((after[name][0] - before[name][0]) / 1000 / frames,
                            (after[name][2] - before[name][2]) / frames, window_s * 1000 / frames)
        return result

    def per_frame(argv, keys):
        return measured({"run": started(argv, keys)})["run"]

    def together(subjects):
        """All subjects at once, each on a CPU of its own (they change places from
        one round to the next): the machine's state at each moment, which moves a
        frame's cost by a third from one second to the next, weighs on all alike."""
        free = sorted(os.sched_getaffinity(0))
        cpus = free[::max(1, len(free) // len(subjects))][:len(subjects)]
        results = {name: [] for name in subjects}
        for r in range(args.rounds):
            runners = {name: started(argv, keys, cpus[(i + r) % len(cpus)])
                       for i, (name, (argv, keys)) in enumerate(subjects.items())}
            for name, value in measured(runners).items():
                results[name].append(value)
        return results

    for name, (argv, keys) in animations.items():
        _, size, period_ms = per_frame(argv, keys)
        loop = [frame_loop, str(max(round(size), 1)), str(int(period_ms * 1000))]
        subjects = {name: (argv, keys), "C loop, same bytes and pace": (loop, "x")}
        if args.together and len(os.sched_getaffinity(0)) >= len(subjects):
            results = together(subjects)
        else:
            results = interleave(args.rounds, subjects, lambda s: per_frame(*s))
        print(f"\n{name}: {size:.0f} bytes a frame, a frame every {period_ms:.1f} ms")
        report("  CPU per frame", column(results, 0), "us", ("C loop, same bytes and pace",))
        report("  bytes per frame", column(results, 1), "B")


def bench_size(args):
    """Bytes of every installed file once: the program names are links to one executable."""
    print("\ninstalled size (stripped)")
    total = 0
    files = {}
    for p in PROGRAMS:
        files.setdefault(os.path.realpath(f"{args.bin}/{p}"), []).append(p)
    with tempfile.TemporaryDirectory() as folder:
        for path, names in files.items():
            copy = os.path.join(folder, "stripped")
            subprocess.run(["strip", "-o", copy, path], check=True)
            size = os.path.getsize(copy)
            total += size
            print(f"  {os.path.basename(path):34s} {size / 1024:10.0f} KiB   ({', '.join(names)})")
    print(f"  {'all':34s} {total / 1024:10.0f} KiB")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--only", default="start,skeldon,dfx,memory,key,pgdn,handoff,frames,size")
    parser.add_argument("--bin", default=os.path.join(SOURCE, "build", "bin"))
    parser.add_argument("--together", action="store_true",
                        help="frames: each program and its C loop run at once, each on a CPU of its own")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    only = set(args.only.split(","))
    ensure_peers()
    with tempfile.TemporaryDirectory(prefix="batkit-bench-") as folder:
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "LANG": "C.UTF-8",
               "HOME": folder, "XDG_RUNTIME_DIR": runtime}
        launch = Launcher(build_tool(folder, "pty_launch", ["-lutil"]), env)
        if "start" in only:
            bench_start(args, launch)
        if "skeldon" in only:
            bench_skeldon(args, launch)
        if "dfx" in only:
            bench_dfx(args, launch)
        if only & {"memory", "key"}:
            bench_memory_and_key(args, launch, only)
        if "pgdn" in only:
            bench_pgdn(args, launch, folder)
        if "handoff" in only:
            bench_handoff(args, launch)
        if "frames" in only:
            bench_frames(args, launch, build_tool(folder, "frame_loop"))
        if "size" in only:
            bench_size(args)


if __name__ == "__main__":
    main()
