"""torquine in a real terminal: arrows and Enter, Ctrl+C as the menu's own
key, a click sent as an xterm SGR mouse report, a hot key that hands
the terminal to a child program and gets the menu back, and a key that
comes just after a clock frame read without spinning through poll().

The saver's start after about 263 s does not fit this file's time budget;
it is tested on the virtual machine (tests/menu)."""

import fcntl
import os
import pty
import select
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

import harness

harness.require_tmux()

CYAN, BLUE, GREY = harness.ANSI_OF_PC[3], harness.ANSI_OF_PC[1], harness.ANSI_OF_PC[7]
MENU = ("176", "Main", "One", "Two", "Three")


def wait_file(path, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            time.sleep(0.05)
            with open(path) as f:
                return f.read()
        time.sleep(0.05)
    raise AssertionError("%s was not written within %s s" % (path, timeout))


class TorquineTest(harness.PaneTest):
    def test_arrow_and_enter(self):
        pane = self.pane
        pane.start("torquine", *MENU)
        pane.wait_text("Three")
        time.sleep(0.2)
        screen = pane.replay()
        self.assertEqual(screen.bg(5, 5), CYAN)
        self.assertEqual(screen.bg(12, 37), BLUE)
        self.assertEqual(screen.bg(11, 37), GREY)  # the bar on One
        self.assertEqual(screen.bg(0, 0), GREY)    # the status row
        pane.send_keys("Down", "Enter")
        self.assertEqual(pane.wait_done(), 2)
        raw = pane.raw_output()
        self.assertIn(b"\x1b[?1003h", raw)
        self.assertGreater(raw.rfind(b"\x1b[?1003l"), raw.rfind(b"\x1b[?1003h"),
                           "mouse reporting is off again after the run")
        self.assertNotIn("-isig", pane.stty())

    def test_ctrl_c_is_the_menus_own_key(self):
        pane = self.pane
        pane.start("torquine", *MENU)
        pane.wait_text("Three")
        pane.send_keys("Down", "C-c")
        self.assertEqual(pane.wait_done(), 0)
        self.assertIn("intr = ^C", pane.stty())

    def test_click_as_sgr_mouse_report(self):
        pane = self.pane
        pane.start("torquine", *MENU)
        pane.wait_text("Three")
        time.sleep(0.2)
        # Row 13, column 40 (0-based) is the interior row of Three: the
        # terminal reports 1-based cells.
        pane.tmux("send-keys", "-t", "t", "-l", "\x1b[<35;30;6M")
        pane.tmux("send-keys", "-t", "t", "-l", "\x1b[<0;41;14M")
        pane.tmux("send-keys", "-t", "t", "-l", "\x1b[<0;41;14m")
        self.assertEqual(pane.wait_done(), 3)

    def test_quick_click_leaves_no_report_behind(self):
        # A click whose release comes 10 ms after the press, as a quick
        # finger makes it: the menu ends on the press, and the release must
        # reach neither the shell nor the next menu.
        pane = self.pane
        for run in range(2):
            pane.start("torquine", *MENU)
            pane.wait_text("Three")
            time.sleep(0.2)
            pane.tmux("send-keys", "-t", "t", "-l", "\x1b[<0;41;14M")
            time.sleep(0.01)
            pane.tmux("send-keys", "-t", "t", "-l", "\x1b[<0;41;14m")
            self.assertEqual(pane.wait_done(), 3, "run %d" % run)
        # A click held longer: the menu gives the terminal back only once
        # the release has come, and takes it with it.
        pane.start("torquine", *MENU)
        pane.wait_text("Three")
        time.sleep(0.2)
        pane.tmux("send-keys", "-t", "t", "-l", "\x1b[<0;41;14M")
        time.sleep(0.4)
        self.assertIsNotNone(pane.foreground_pid(), "the menu waits for the button's release")
        pane.tmux("send-keys", "-t", "t", "-l", "\x1b[<0;41;14m")
        self.assertEqual(pane.wait_done(), 3)
        pane.type_text("echo done-$((6*7))")
        pane.send_keys("Enter")
        lines = pane.wait_text("done-42")
        self.assertIn("done-42", [line.strip() for line in lines], "\n".join(lines))
        self.assertNotIn("41;14", "\n".join(lines))

    def test_hot_key_runs_a_child_and_the_menu_comes_back(self):
        pane = self.pane
        modes = os.path.join(pane.dir, "modes")
        env = {"BATKIT_CMD_TIME": "stty -a > %s; echo child-ran-here" % shlex.quote(modes),
               "BATKIT_CMD_DATE": "true"}
        pane.start("torquine", *MENU, env=env)
        pane.wait_text("Three")
        pane.send_keys("Down", "F2")
        lines = pane.wait_text("PRESS ANY KEY TO RETURN TO MENU")
        # The child's output stays, the prompt follows it.
        self.assertEqual(lines[0].rstrip(), "DOS System Time and Date Entry")
        self.assertEqual(lines[1].rstrip(), "child-ran-here")
        self.assertIn("PRESS ANY KEY", lines[3])
        text = wait_file(modes)
        self.assertIn(" icanon", text)   # cooked for the child
        self.assertIn(" echo", text)
        self.assertNotIn("-isig", text)
        self.assertIn("intr = ^C", text)  # the child gets Ctrl+C as usual
        pane.send_keys("x")
        pane.wait_text("Three")
        time.sleep(0.2)
        screen = pane.replay()
        self.assertEqual(screen.bg(12, 37), GREY, "the bar is back on Two")
        shown = "\n".join(pane.capture())
        self.assertNotIn("PRESS ANY KEY", shown)
        self.assertNotIn("child-ran-here", shown)
        pane.send_keys("Enter")
        self.assertEqual(pane.wait_done(), 2)

    def test_ctrl_c_in_a_child_ends_only_the_child(self):
        pane = self.pane
        env = {"BATKIT_CMD_TIME": "echo long-child; sleep 30", "BATKIT_CMD_DATE": "true"}
        pane.start("torquine", *MENU, env=env)
        pane.wait_text("Three")
        pane.send_keys("F2")
        pane.wait_text("long-child")
        pane.send_keys("C-c")
        pane.wait_text("PRESS ANY KEY TO RETURN TO MENU")
        pane.send_keys("x")
        pane.wait_text("Three")
        pane.send_keys("Escape")
        self.assertEqual(pane.wait_done(), 0)


def polls_after_a_key_sent_at_a_frame(trace_path):
    """Runs the menu under strace on a pty of its own, sends Esc the moment
    a clock frame arrives (the wait has just found the input empty) and
    answers how many of its poll() calls found input waiting."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp("strace", ["strace", "-qq", "-e", "trace=poll", "-o", trace_path,
                             harness.program_path("torquine"), *MENU])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start, sent, ended = time.time(), False, False
    while not ended and time.time() - start < 20:
        ready, _, _ = select.select([fd], [], [], 1)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the terminal's other side is closed: the run is ending
            ended = True
            continue
        if not sent and time.time() - start > 1.5 and len(chunk) < 16:  # a spinner frame
            os.write(fd, b"\x1b")
            sent = True
    if not ended:
        os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    if not ended:
        raise AssertionError("the menu did not end on Esc within 20 s")
    with open(trace_path) as f:
        return f.read().count("revents=POLLIN")


class KeyWaitTest(unittest.TestCase):
    def test_a_key_right_after_a_frame_is_read_without_spinning(self):
        if shutil.which("strace") is None:
            self.skipTest("strace is not installed")
        if subprocess.run(["strace", "-qq", "-o", "/dev/null", "true"]).returncode != 0:
            self.skipTest("strace cannot trace here")
        trace = os.path.join(self.tmp, "polls")
        for attempt in range(3):
            # The wait's poll that wakes for the key, and the look that reads it.
            self.assertLessEqual(polls_after_a_key_sent_at_a_frame(trace), 3, "attempt %d" % attempt)

    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)


if __name__ == "__main__":
    harness.main()
