"""The terminal backend in a real terminal, driven through machine_probe."""

import os
import signal
import subprocess
import time

import harness

harness.require_tmux()


class TerminalTest(harness.PaneTest):
    def test_colours_reach_the_terminal_in_both_depths(self):
        pane = self.pane
        self.assertEqual(pane.run("machine_probe", "fill", "1E", env={"BATKIT_COLORS": "ansi"}), 0)
        screen = pane.replay()
        self.assertTrue(screen.line(0).startswith("batkit ☺░▒▓█─═"), screen.line(0))
        self.assertEqual((screen.fg(5, 5), screen.bg(5, 5)), (harness.ANSI_OF_PC[14], harness.ANSI_OF_PC[1]))
        self.assertEqual(screen.bg(24, 79), harness.ANSI_OF_PC[1])
        self.assertEqual(pane.run("machine_probe", "fill", "6C", env={"BATKIT_COLORS": "vga"}), 0)
        screen = pane.replay()
        self.assertEqual((screen.fg(3, 3), screen.bg(3, 3)), ("#FF5555", "#AA5500"))

    def test_keys_arrive_as_pc_key_words(self):
        pane = self.pane
        pane.start("machine_probe", "keys")
        pane.wait_text("keys:")
        pane.send_keys("a", "Up", "F1", "S-F2", "M-x", "C-s", "BSpace", "Enter", "C-Left")
        pane.type_text("é")
        pane.send_keys("Escape")
        self.assertEqual(pane.wait_done(), 0)
        words = [line.split()[1] for line in pane.capture() if line.startswith("key ")]
        self.assertEqual(words, ["1E61", "4800", "3B00", "5500", "2D00", "1F13", "0E08", "1C0D", "7300",
                                 "0082", "011B"])

    def test_interrupt_and_terminate_restore_the_terminal_modes(self):
        pane = self.pane
        before = pane.stty()
        for how, status in (("C-c", 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            pane.start("machine_probe", "animate", "6000")
            pane.wait_text("frame")
            self.assertNotEqual(pane.stty(), before, "the program runs in its own mode")
            if how == "C-c":
                pane.send_keys("C-c")
            else:
                pane.signal(how)
            self.assertEqual(pane.wait_done(), status)
            self.assertEqual(pane.stty(), before)
            screen = pane.replay()
            self.assertTrue(screen.cursor["visible"])

    def test_screen_stays_between_runs_and_an_unchanged_run_draws_nothing(self):
        pane = self.pane
        self.assertEqual(pane.run("machine_probe", "fill", "4F"), 0)
        # The shell clears the terminal; a run that changes nothing must not
        # bring the kept screen back ...
        self.assertEqual(pane.run("machine_probe", "wait", env={"BATKIT_KEYS": "x"}), 0)
        self.assertFalse(any("batkit" in line for line in pane.capture()))
        # ... and one that changes something paints what it writes, leaving
        # the rest as the shell's clear left it.
        self.assertEqual(pane.run("machine_probe", "animate", "2"), 0)
        screen = pane.replay()
        self.assertEqual(screen.line(0)[:7], "frame 2")
        self.assertEqual(screen.bg(10, 10), -1)

    def test_a_smaller_terminal_clips_and_repaints(self):
        pane = self.pane
        pane.start("machine_probe", "animate", "60")
        pane.wait_text("frame")
        pane.tmux("resize-window", "-t", "t", "-x", "50", "-y", "12")
        self.assertEqual(pane.wait_done(), 0)
        self.assertIn("frame 60", pane.capture()[0])


class NoTerminalTest(harness.unittest.TestCase):
    """Without a terminal keys come from standard input and the console goes to standard error."""

    def run_detached(self, keys):
        return subprocess.run([os.path.join(harness.BIN, "machine_probe"), "keys"], input=keys, capture_output=True,
                              start_new_session=True, timeout=10, env={"PATH": os.environ.get("PATH", "")})

    def test_keys_from_standard_input(self):
        result = self.run_detached(b"a\x1b[A\x1b")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.decode(), "keys:\nkey 1E61\nkey 4800\nkey 011B\n")
        self.assertEqual(result.stdout, b"")

    def test_end_of_input_stops_the_wait_with_a_message(self):
        result = self.run_detached(b"q")
        self.assertEqual(result.returncode, 124)
        self.assertIn("standard input has ended", result.stderr.decode())


if __name__ == "__main__":
    harness.main()
