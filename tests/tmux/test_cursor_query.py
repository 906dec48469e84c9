"""The start's cursor position query, in a pseudo-terminal of our own that
answers as a test needs (or never), without tmux."""

import json
import os
import pty
import select
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.environ.get("BATKIT_BIN_DIR", os.path.join(os.path.dirname(os.path.dirname(HERE)), "build", "bin"))
QUERY = b"\x1b[6n"


def spawn_on_pty(argv, env):
    """Starts argv as the leader of a new session whose controlling terminal
    is a new pty; answers the child and the pty's master side."""
    master, slave = pty.openpty()
    child = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, env=env, start_new_session=True,
                             preexec_fn=lambda: __import__("fcntl").ioctl(0, __import__("termios").TIOCSCTTY, 0))
    os.close(slave)
    return child, master


def reply_to_query(child, master, reply, seconds=10):
    """Reads what the child writes until it ends (at most seconds); the
    first time it asks where the cursor is, sends reply. Answers whether
    it asked."""
    seen, asked, started = b"", False, time.monotonic()
    while child.poll() is None and time.monotonic() - started < seconds:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                seen += os.read(master, 4096)
            except OSError:
                break
        if not asked and QUERY in seen:
            asked = True
            os.write(master, reply)
    return asked


class CursorQueryTest(unittest.TestCase):
    def run_in_pty(self, answer, keys, *args):
        """Runs machine_probe on a new pty; when it asks for the cursor,
        sends answer (None: never answers) after the keys typed before it.
        Answers the report and the seconds from start to end."""
        with tempfile.TemporaryDirectory() as work:
            report = os.path.join(work, "report.json")
            env = {"PATH": os.environ.get("PATH", ""), "TERM": "xterm", "BATKIT_REPORT": report,
                   "BATKIT_SCREEN": os.path.join(work, "screen")}
            started = time.monotonic()
            child, master = spawn_on_pty([os.path.join(BIN, "machine_probe")] + list(args), env)
            asked = reply_to_query(child, master, keys + (answer or b""))
            child.wait(10)
            elapsed = time.monotonic() - started
            os.close(master)
            self.assertTrue(asked, "the program never asked where the cursor is")
            with open(report) as f:
                return json.load(f), elapsed

    def test_the_cursor_starts_where_the_terminal_has_it(self):
        for answer, where in ((b"\x1b[7;12R", (6, 11)), (b"\x1b[40;100R", (24, 79)), (b"\x1b[1;1R", (0, 0))):
            report, _ = self.run_in_pty(answer + b"x", b"", "wait")
            self.assertEqual((report["cursor"]["row"], report["cursor"]["col"]), where, answer)

    def test_keys_typed_before_the_answer_are_kept(self):
        report, _ = self.run_in_pty(b"\x1b[3;1R", b"a", "idle", "500", "10000")
        self.assertIn("waited 0 key 1E61", report["screen"][2])

    def test_a_terminal_that_never_answers_costs_only_the_bounded_wait(self):
        report, elapsed = self.run_in_pty(None, b"q", "idle", "1000", "10000")
        self.assertIn("key 1071", "\n".join(report["screen"]))
        self.assertLess(elapsed, 2.0)  # far below the 10 s the wait allows: the key ended it

    def test_a_terminal_that_never_answered_is_not_asked_again_in_its_session(self):
        probe = os.path.join(BIN, "machine_probe")
        with tempfile.TemporaryDirectory() as runtime:
            env = {"PATH": os.environ.get("PATH", ""), "TERM": "xterm", "XDG_RUNTIME_DIR": runtime}
            child, master = spawn_on_pty(["sh", "-c", '"$0" idle 1 0; "$0" idle 1 0; "$0" idle 1 0', probe], env)
            seen = b""
            while True:
                ready, _, _ = select.select([master], [], [], 5)
                try:
                    data = os.read(master, 4096) if ready else b""
                except OSError:
                    data = b""
                if not data:
                    break
                seen += data
            child.wait(10)
            os.close(master)
            self.assertEqual(child.returncode, 0)
            self.assertEqual(seen.count(QUERY), 1)

    def test_a_question_in_a_new_session_keeps_no_guess_and_the_next_run_still_asks(self):
        # garnovel asks the terminal nothing: a screen it kept would hold a
        # made-up cursor, which the next run would then take for the truth.
        garnovel, probe = os.path.join(BIN, "garnovel"), os.path.join(BIN, "machine_probe")
        with tempfile.TemporaryDirectory() as runtime:
            env = {"PATH": os.environ.get("PATH", ""), "TERM": "xterm", "XDG_RUNTIME_DIR": runtime,
                   "BATKIT_REPORT": os.path.join(runtime, "report.json")}
            line = '"$0" /dfx /etc/passwd; ls -A "$XDG_RUNTIME_DIR/batkit" >"$XDG_RUNTIME_DIR/kept"; "$1" wait'
            child, master = spawn_on_pty(["sh", "-c", line, garnovel, probe], env)
            asked = reply_to_query(child, master, b"\x1b[7;12Rx")
            child.wait(10)
            os.close(master)
            with open(os.path.join(runtime, "kept")) as f:
                self.assertEqual(f.read(), "", "garnovel kept a screen or modes file")
            self.assertTrue(asked, "the run after garnovel did not ask where the cursor is")
            with open(os.path.join(runtime, "report.json")) as f:
                cursor = json.load(f)["cursor"]
            self.assertEqual((cursor["row"], cursor["col"]), (6, 11))


if __name__ == "__main__":
    unittest.main(verbosity=2)
