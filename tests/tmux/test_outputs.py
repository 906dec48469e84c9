"""What the programs leave behind on a real terminal: its modes when two
programs share it, and a run whose output waits for a FIFO's reader."""

import os
import signal
import subprocess
import tempfile
import time

import harness

harness.require_tmux()


class OutputsTest(harness.PaneTest):
    def test_two_programs_started_together_leave_the_modes_as_before_the_first(self):
        pane = self.pane
        before = pane.stty()
        # The first ends first (its keys are scripted), the second, started
        # while the first has the terminal raw, ends last.
        pane.start_line("sh -c 'BATKIT_KEYS=\"<wait 1500ms>y\" {velk} /ask First & sleep 0.5; {velk} /ask Second; wait'")
        time.sleep(1)
        self.assertNotEqual(pane.stty(), before, "both run in their mode")
        time.sleep(1.5)  # the first has ended and given the terminal back
        pane.send_keys("y", "Enter")
        self.assertEqual(pane.wait_done(), 0)
        self.assertEqual(pane.stty(), before)

    def test_the_first_terminate_ends_a_run_whose_report_is_not_read(self):
        pane = self.pane
        before = pane.stty()
        fifo = os.path.join(tempfile.mkdtemp(dir=pane.dir), "report")
        os.mkfifo(fifo)
        # A reader that never reads: the report (ten snaps, over 100 kB)
        # fills the pipe and the write at exit waits, the terminal still raw.
        reader = subprocess.Popen(["sleep", "60"], stdin=os.open(fifo, os.O_RDONLY | os.O_NONBLOCK))
        try:
            pane.start("velk", "/ask", "Continue?", env={"BATKIT_REPORT": fifo, "BATKIT_KEYS": "<snap>" * 10 + "y"})
            time.sleep(1)
            self.assertIsNotNone(pane.foreground_pid(), "the report waits for its reader")
            self.assertNotEqual(pane.stty(), before)
            pane.signal(signal.SIGTERM)
            self.assertEqual(pane.wait_interrupted(timeout=5), 143)
            self.assertEqual(pane.stty(), before)
        finally:
            reader.kill()
            reader.wait()


if __name__ == "__main__":
    harness.main()
