#!/usr/bin/env python3
"""The demo tour, run on the virtual PC through wrappers that record every
program run: each window comes in the colours meant for it, every wait says
which key it waits for, and each clearing effect stays on the screen a
moment before the next window covers it; the note about skeldon's boxes
leaves them in sight."""
import json
import os
import stat
import subprocess
import sys
import tempfile
import time

BIN = os.environ["BATKIT_BIN_DIR"]
SOURCE = os.environ["BATKIT_SOURCE_DIR"]

WRAPPER = """#!/bin/sh
n=$(ls "{log}" | grep -c '[.]json$')
start=$(date +%s.%N)
BATKIT_MACHINE=virtual BATKIT_SCREEN="{log}/../screen" BATKIT_REPORT="{log}/$n.json" \\
BATKIT_KEYS='<wait 300ms><snap>y<Enter>' "{bin}/{name}" "$@"
status=$?
printf '%s\\n' "$start $(date +%s.%N) $*" > "{log}/$n.args"
echo {name} > "{log}/$n.name"
exit $status
"""


def name_of(log, n):
    with open(os.path.join(log, f"{n}.name")) as f:
        return f.read().strip()


def main():
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "log")
        wrappers = os.path.join(tmp, "bin")
        os.makedirs(log)
        os.makedirs(wrappers)
        for name in ("fenk", "velk", "pellivan", "torquine", "skeldon", "murlo", "garnovel"):
            path = os.path.join(wrappers, name)
            with open(path, "w") as f:
                f.write(WRAPPER.format(log=log, bin=BIN, name=name))
            os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        env = dict(os.environ, BATKIT_BIN=wrappers)
        subprocess.run(["bash", os.path.join(SOURCE, "examples/demo.sh")], env=env, check=True, timeout=170)

        runs = []
        for n in range(len([f for f in os.listdir(log) if f.endswith(".json")])):
            with open(os.path.join(log, f"{n}.json")) as f:
                report = json.load(f)
            with open(os.path.join(log, f"{n}.args")) as f:
                start, end, *args = f.read().split(" ", 2)
            runs.append({"report": report, "start": float(start), "end": float(end),
                         "args": args[0].strip() if args else "", "name": name_of(log, n)})
        failures = []
        for i, run in enumerate(runs):
            snaps = run["report"].get("snaps", [])
            if not snaps:
                continue  # no wait in this run
            text = "\n".join(snaps[0]["screen"])
            if run["name"] == "pellivan":
                text = run["args"]  # the rolling bar is off the screen between its frames: its message says it
            if "press" not in text.lower() and "(y/n)" not in text.lower():
                failures.append(f"run {i} ({run['args']}): its wait does not say which key: {text[:200]!r}")
            backdrop = int(snaps[0]["attrs"][0][0:2], 16)
            if run["name"] == "velk" and backdrop == 0x07:
                failures.append(f"run {i} (velk {run['args']}): a grey screen, not the colours meant")
        # The note about skeldon's boxes leaves them in sight while it waits.
        notes = [run for run in runs if "skeldon drew" in run["args"]]
        if not notes:
            failures.append("the tour never showed its note about skeldon's boxes")
        for run in notes:
            text = "\n".join(run["report"]["snaps"][0]["screen"])
            if not all(corner in text for corner in "\u2554\u250c\u2553"):
                failures.append(f"the note about skeldon's boxes covers them: {text[:400]!r}")
        for i, run in enumerate(runs[:-1]):
            if run["name"] == "fenk" and run["args"].startswith("+") and " /" in run["args"]:
                pause = runs[i + 1]["start"] - run["end"]
                if pause < 1.0:
                    failures.append(f"run {i} (fenk {run['args']}): covered after {pause:.2f} s")
        print(f"{len(runs)} program runs")
        for f in failures:
            print("FAIL:", f)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
