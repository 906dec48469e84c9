"""Real-terminal tests: run a batkit program in a tmux pane of 80 x 25.

Only for what a real terminal shows (colours as sent, keys as a terminal
encodes them, the terminal's modes after a run, the screen kept between
runs); everything else belongs in the virtual machine's tests.

Each test file is tests/tmux/test_<program>.py, a plain unittest script that
ctest runs with the label "tmux" (it finds the files by that name). A file
starts with:

    import harness
    harness.require_tmux()          # exits with 77 (skipped) without tmux

    class FenkTest(harness.PaneTest):
        def test_fill(self):
            pane = self.pane               # a fresh pane for each test
            status = pane.run("fenk", "+31")   # program from build/bin, waits for the end
            self.assertEqual(status, 0)
            cells = pane.replay()          # libvterm's view of everything the pane got
            self.assertEqual(cells.bg(5, 5), harness.ANSI_OF_PC[1])

    if __name__ == "__main__":
        harness.main()

Pane (self.pane in a PaneTest, or `with harness.Pane() as pane:`):
    start(program, *args, env={})   start a program (build/bin/<program>, or a
                                    path) and return at once; the pane is
                                    cleared first, env adds variables
    run(program, *args, env={}, timeout=10)
                                    start and wait for the end: exit status
    wait_done(timeout=10)           exit status of the last start()
    wait_interrupted(timeout=10)    the same after Ctrl+C (the shell drops the
                                    rest of an interrupted command line)
    send_keys(*keys)                tmux key names, one at a time ("Escape",
                                    "Up", "F1", "C-c", "M-x", "a")
    type_text(text)                 literal text
    wait_text(text, timeout=5)      wait until the pane shows text; the lines
    capture()                       the pane's 25 lines of text
    replay()                        a Screen: everything the pane received,
                                    played through libvterm (colours!)
    stty()                          the pane's `stty -a`, read from outside
    signal(sig)                     send a signal to the running program
    raw_output()                    the bytes the pane received so far

Screen (from replay()): line(row), ch(row, col), fg(row, col), bg(row, col),
cell(row, col) (dict with ch, fg, bg, bold, underline, blink, reverse),
cursor (dict with row, col, visible). fg/bg are palette indexes in ANSI
order (ANSI_OF_PC maps a PC colour), -1 for the default colour, or
"#RRGGBB" with BATKIT_COLORS=vga.

Each pane has its own tmux server (socket batkit-test-<pid>-<n>), its own
XDG_RUNTIME_DIR (so screen state never leaks between tests or into the
user's own), escape-time 0, and bash --norc as its shell.
"""

import json
import os
import shlex
import shutil
import signal as signals
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
BIN = os.environ.get("BATKIT_BIN_DIR", os.path.join(SOURCE, "build", "bin"))

SKIP = 77

# ANSI palette index of each PC colour (PC 1 is blue, ANSI 4 is blue).
ANSI_OF_PC = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]

_count = 0


def require_tmux():
    """Ends the test script as skipped when tmux or the built tools are missing."""
    if shutil.which("tmux") is None:
        print("SKIP: tmux is not installed")
        sys.exit(SKIP)
    if not os.path.exists(os.path.join(BIN, "vterm_replay")):
        print("SKIP: %s/vterm_replay is not built" % BIN)
        sys.exit(SKIP)


def program_path(program):
    return program if "/" in program else os.path.join(BIN, program)


class Screen:
    """A terminal screen as libvterm saw it (see vterm_replay)."""

    def __init__(self, data):
        self.data = data
        self.cursor = data["cursor"]

    def line(self, row):
        return self.data["lines"][row]

    def cell(self, row, col):
        return self.data["cells"][row][col]

    def ch(self, row, col):
        return self.cell(row, col)["ch"]

    def fg(self, row, col):
        return self.cell(row, col)["fg"]

    def bg(self, row, col):
        return self.cell(row, col)["bg"]


class Pane:
    def __init__(self, rows=25, cols=80):
        global _count
        _count += 1
        self.socket = "batkit-test-%d-%d" % (os.getpid(), _count)
        self.dir = tempfile.mkdtemp(prefix="batkit-tmux-")
        self.runtime = os.path.join(self.dir, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.output = os.path.join(self.dir, "pane.raw")
        self.rows, self.cols = rows, cols
        self._runs = 0
        self._status_file = None

    # ---------------------------------------------------------------- lifetime

    def __enter__(self):
        self.open()
        return self

    def __exit__(self, *exc):
        self.close()

    def open(self):
        # HISTFILE empty: the shell saves no history when the server ends it,
        # which it could do after close() has emptied the folder.
        # BATKIT_CHECK_FRAMES: every frame is checked against one made whole.
        shell = "env -i HOME=%s PATH=%s TERM=%s PS1='$ ' HISTFILE= BATKIT_CHECK_FRAMES=1 bash --norc --noprofile" % (
            shlex.quote(self.dir), shlex.quote(os.environ.get("PATH", "/usr/bin:/bin")), self._term())
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", str(self.cols), "-y", str(self.rows), shell)
        self.tmux("set", "-s", "escape-time", "0")
        self.tmux("set", "-g", "status", "off")
        self.tmux("resize-window", "-t", "t", "-x", str(self.cols), "-y", str(self.rows), check=False)
        open(self.output, "wb").close()
        self.tmux("pipe-pane", "-t", "t", "-o", "cat >> %s" % shlex.quote(self.output))
        self.wait_text("$", timeout=5)

    def close(self):
        self.tmux("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def _term(self):
        for name in ("tmux-256color", "screen-256color", "screen"):
            for base in ("/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"):
                if os.path.exists(os.path.join(base, name[0], name)):
                    return name
        return "screen"

    def tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-L", self.socket] + list(args), capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    # ---------------------------------------------------------------- programs

    def start(self, program, *args, env=None, before=None):
        """Clears the pane and starts a program; returns at once. before: a
        program and its arguments run first on the same command line (so no
        prompt comes in between), with the same variables."""
        self._runs += 1
        self._status_file = os.path.join(self.dir, "status-%d" % self._runs)
        variables = {"XDG_RUNTIME_DIR": self.runtime}
        variables.update(env or {})
        assignments = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in variables.items())
        command = " ".join(shlex.quote(a) for a in [program_path(program)] + list(args))
        line = "clear; %s %s; echo $? > %s" % (assignments, command, shlex.quote(self._status_file))
        if before:
            first = " ".join(shlex.quote(a) for a in [program_path(before[0])] + list(before[1:]))
            line = "clear; %s %s; %s" % (assignments, first, line[len("clear; "):])
        self.tmux("send-keys", "-t", "t", "-l", line)
        self.tmux("send-keys", "-t", "t", "Enter")
        self._wait_started()

    def start_line(self, line, env=None):
        """Runs a shell command line as typed at the prompt (no clear first);
        {name} stands for the path of build/bin/name. Returns at once."""
        self._runs += 1
        self._status_file = os.path.join(self.dir, "status-%d" % self._runs)
        variables = {"XDG_RUNTIME_DIR": self.runtime}
        variables.update(env or {})
        exports = " ".join("export %s=%s;" % (k, shlex.quote(v)) for k, v in variables.items())
        for name in ("velk", "fenk", "pellivan", "machine_probe"):
            line = line.replace("{%s}" % name, shlex.quote(program_path(name)))
        self.tmux("send-keys", "-t", "t", "-l", "%s %s; echo $? > %s" % (exports, line, shlex.quote(self._status_file)))
        self.tmux("send-keys", "-t", "t", "Enter")
        self._wait_started()

    def read_back_env(self):
        """TMUX and TMUX_PANE as tmux sets them in its panes, so a program
        run from this pane's clean shell can read the pane back."""
        socket, pid, session = self.tmux("display", "-p", "-t", "t",
                                         "#{socket_path} #{pid} #{session_id}").split()
        pane = self.tmux("display", "-p", "-t", "t", "#{pane_id}").strip()
        return {"TMUX": "%s,%s,%s" % (socket, pid, session.lstrip("$")), "TMUX_PANE": pane}

    def _wait_started(self, timeout=5):
        # The shell clears the pane before the program runs; wait for that.
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.foreground_pid() is not None:
                return
            if os.path.exists(self._status_file):
                return
            time.sleep(0.02)

    def wait_done(self, timeout=10):
        """Exit status of the program started last."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self._status_file):
                with open(self._status_file) as f:
                    text = f.read().strip()
                if text:
                    time.sleep(0.05)  # let the prompt arrive too
                    return int(text)
            time.sleep(0.02)
        raise AssertionError("the program did not end within %s s; pane:\n%s" % (timeout, "\n".join(self.capture())))

    def wait_interrupted(self, timeout=10):
        """Exit status of the program started last, after an interrupt: a
        program that dies of SIGINT makes the shell drop the rest of its
        command line, so the status is asked for at the prompt."""
        deadline = time.time() + timeout
        while self.foreground_pid() is not None:
            if time.time() >= deadline:
                raise AssertionError("the program did not end within %s s" % timeout)
            time.sleep(0.02)
        if not os.path.exists(self._status_file):
            self.tmux("send-keys", "-t", "t", "-l", "echo $? > %s" % shlex.quote(self._status_file))
            self.tmux("send-keys", "-t", "t", "Enter")
        return self.wait_done(timeout)

    def run(self, program, *args, env=None, timeout=10):
        self.start(program, *args, env=env)
        return self.wait_done(timeout)

    def foreground_pid(self):
        """Process id of the program in the pane's foreground, None at the prompt."""
        shell = self.tmux("display", "-p", "-t", "t", "#{pane_pid}").strip()
        out = subprocess.run(["ps", "-o", "tpgid=", "-p", shell], capture_output=True, text=True).stdout.strip()
        if not out or out == shell or int(out) <= 0:
            return None
        return int(out)

    def signal(self, sig=signals.SIGINT):
        pid = self.foreground_pid()
        if pid is None:
            raise AssertionError("no program is running in the pane")
        os.kill(pid, sig)

    # ---------------------------------------------------------------- keys

    def send_keys(self, *keys):
        """tmux key names, sent one at a time (a lone Escape is not merged with what follows)."""
        for key in keys:
            self.tmux("send-keys", "-t", "t", key)
            if key in ("Escape", "Esc"):
                time.sleep(0.15)

    def type_text(self, text):
        self.tmux("send-keys", "-t", "t", "-l", text)

    # ---------------------------------------------------------------- what it shows

    def capture(self):
        lines = self.tmux("capture-pane", "-p", "-t", "t").split("\n")
        lines = lines[: self.rows]
        return lines + [""] * (self.rows - len(lines))

    def wait_text(self, text, timeout=5):
        deadline = time.time() + timeout
        while True:
            lines = self.capture()
            if any(text in line for line in lines):
                return lines
            if time.time() >= deadline:
                raise AssertionError("%r did not appear within %s s; pane:\n%s" % (text, timeout, "\n".join(lines)))
            time.sleep(0.03)

    def raw_output(self):
        with open(self.output, "rb") as f:
            return f.read()

    def replay(self):
        data = subprocess.run([os.path.join(BIN, "vterm_replay"), str(self.rows), str(self.cols)],
                              input=self.raw_output(), capture_output=True, check=True).stdout
        return Screen(json.loads(data))

    def stty(self):
        """The pane terminal's modes (`stty -a`), read from outside the pane."""
        tty = self.tmux("display", "-p", "-t", "t", "#{pane_tty}").strip()
        fd = os.open(tty, os.O_RDWR | os.O_NOCTTY)
        try:
            return subprocess.run(["stty", "-a"], stdin=fd, capture_output=True, text=True, check=True).stdout
        finally:
            os.close(fd)


class PaneTest(unittest.TestCase):
    """A unittest case with a fresh pane per test (self.pane)."""

    def setUp(self):
        self.pane = Pane()
        self.pane.open()

    def tearDown(self):
        self.pane.close()


def main():
    unittest.main(verbosity=2)
