"""The terminal backend in a real terminal, driven through machine_probe."""

import os
import shlex
import signal
import subprocess
import tempfile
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
        for how, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            pane.start("machine_probe", "animate", "6000")
            pane.wait_text("frame")
            self.assertNotEqual(pane.stty(), before, "the program runs in its own mode")
            pane.signal(how)
            self.assertEqual(pane.wait_interrupted(), status)
            self.assertEqual(pane.stty(), before)
            screen = pane.replay()
            self.assertTrue(screen.cursor["visible"])

    def test_ctrl_c_ends_with_the_programs_ending_and_stops_the_script(self):
        pane = self.pane
        before = pane.stty()
        script = os.path.join(pane.dir, "script.sh")
        with open(script, "w") as f:
            f.write("%s ending\necho after-$?\n" % os.path.join(harness.BIN, "machine_probe"))
        pane.type_text("clear; bash %s" % script)
        pane.send_keys("Enter")
        pane.wait_text("frame")
        pane.send_keys("C-c")
        deadline = time.time() + 5
        while pane.foreground_pid() is not None and time.time() < deadline:
            time.sleep(0.05)
        self.assertIsNone(pane.foreground_pid(), "the script went on after the interrupt")
        time.sleep(0.2)
        lines = pane.capture()
        self.assertFalse(any("after" in line for line in lines), "\n".join(lines))
        self.assertTrue(lines[0].startswith("ended"), "\n".join(lines))
        self.assertEqual(pane.replay().bg(10, 10), harness.ANSI_OF_PC[2])
        self.assertEqual(pane.stty(), before)

    def test_ctrl_c_as_a_key_arrives_as_its_key_word(self):
        pane = self.pane
        before = pane.stty()
        pane.start("machine_probe", "ctrlc")
        pane.wait_text("keys:")
        pane.send_keys("C-c", "a", "Escape")
        self.assertEqual(pane.wait_done(), 0)
        words = [line.split()[1] for line in pane.capture() if line.startswith("key ")]
        self.assertEqual(words, ["2E03", "1E61", "011B"])
        self.assertEqual(pane.stty(), before)

    def test_a_key_in_the_middle_of_a_long_step_is_taken_at_once(self):
        pane = self.pane
        pane.start("machine_probe", "idle", "2", "8000000")  # two steps of 8 s
        time.sleep(0.3)
        pane.send_keys("a")
        self.assertEqual(pane.wait_done(timeout=4), 0)  # long before the step would end
        self.assertTrue(any("waited 1 key 1E61" in line for line in pane.capture()), "\n".join(pane.capture()))

    def test_the_cursor_starts_below_what_the_shell_printed(self):
        pane = self.pane
        probe = os.path.join(harness.BIN, "machine_probe")
        pane.type_text("clear; echo line-1; echo line-2; echo line-3; %s idle 1 0" % probe)
        pane.send_keys("Enter")
        lines = pane.wait_text("waited 1")
        self.assertTrue(lines[3].startswith("waited 1 key 0000"), "\n".join(lines))

    def test_type_ahead_stays_for_the_shell(self):
        pane = self.pane
        pane.start("pellivan", "/row", "3", "30", "Hello")
        pane.wait_text("Hello")
        pane.type_text("qecho typed-ahead")
        pane.send_keys("Enter")
        self.assertEqual(pane.wait_done(), 0)
        lines = pane.wait_text("typed-ahead")
        self.assertIn("typed-ahead", [line.strip() for line in lines], "\n".join(lines))

    def test_warnings_are_shown_after_the_terminal_is_restored(self):
        pane = self.pane
        runtime = os.path.join(pane.dir, "unusable")
        os.mkdir(runtime)
        open(os.path.join(runtime, "batkit"), "w").close()  # where the state directory would be
        self.assertEqual(pane.run("machine_probe", "fill", "1E", env={"XDG_RUNTIME_DIR": runtime}), 0)
        lines = pane.capture()
        self.assertTrue(any("not keeping the screen between runs" in line for line in lines), "\n".join(lines))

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

    def test_a_run_that_waits_saves_its_screen_before_the_key_and_not_after(self):
        pane = self.pane
        path = os.path.join(pane.dir, "screen")
        pane.start("machine_probe", "wait", env={"BATKIT_SCREEN": path})
        deadline = time.time() + 5
        while not os.path.exists(path) and time.time() < deadline:
            time.sleep(0.05)
        self.assertTrue(os.path.exists(path), "no screen file while the run waits for its key")
        saved = os.stat(path)
        pane.send_keys("x")
        self.assertEqual(pane.wait_done(), 0)
        # It ends showing what it started with: the end has nothing to save.
        self.assertEqual(os.stat(path).st_ino, saved.st_ino)
        self.assertEqual(os.stat(path).st_mtime_ns, saved.st_mtime_ns)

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

    def test_end_of_input_stops_every_wait_with_a_message(self):
        result = self.run_detached(b"q")
        self.assertEqual(result.returncode, 124)
        self.assertIn("standard input has ended", result.stderr.decode())
        # Waits that poll for a key stop as soon as the input has ended.
        for command in (["machine_probe", "idle", "100000", "22016"], ["velk", "/ask", "Go"], ["pellivan", "/pauz"]):
            command[0] = os.path.join(harness.BIN, command[0])
            result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, start_new_session=True,
                                    timeout=10, env={"PATH": os.environ.get("PATH", "")})
            self.assertEqual(result.returncode, 124, command)
            self.assertIn("standard input has ended", result.stderr.decode(), command)

    def test_a_line_feed_from_a_pipe_is_enter(self):
        result = self.run_detached(b"a\n\x1b")
        self.assertEqual(result.stderr.decode(), "keys:\nkey 1E61\nkey 1C0D\nkey 011B\n")
        velk = subprocess.run([os.path.join(harness.BIN, "velk"), "/erl", "N"], input=b"42\n", capture_output=True,
                              start_new_session=True, timeout=10, env={"PATH": os.environ.get("PATH", "")})
        self.assertEqual(velk.returncode, 42, velk.stderr)

    def test_only_the_bytes_of_the_keys_taken_are_read(self):
        probe = shlex.quote(os.path.join(harness.BIN, "machine_probe"))
        with tempfile.TemporaryFile() as keys:
            keys.write(b"\x1b[Axy\n")
            keys.seek(0)
            result = subprocess.run(["sh", "-c", "%s idle 10 1000 && cat" % probe], stdin=keys, capture_output=True,
                                    start_new_session=True, timeout=10, env={"PATH": os.environ.get("PATH", "")})
        self.assertEqual(result.stderr.decode(), "waited 0 key 4800\n")
        self.assertEqual(result.stdout, b"xy\n")


if __name__ == "__main__":
    harness.main()
