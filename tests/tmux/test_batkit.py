"""Recordings on a real terminal (BATKIT_RECORD): what a program sends to
the pane goes into the recording too, so replaying the recording gives the
screen the pane shows; a record file that cannot be written is reported
once, after the run, on the terminal."""

import json
import os
import subprocess

import harness

harness.require_tmux()


def cast_read(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    assert lines[-1] == "", "the recording ends with a whole line"
    header = json.loads(lines[0])
    events = [json.loads(line) for line in lines[1:-1]]
    return header, events


def cast_replay(events):
    output = "".join(text for _, kind, text in events if kind == "o").encode("utf-8")
    data = subprocess.run([os.path.join(harness.BIN, "vterm_replay"), "25", "80"], input=output,
                          capture_output=True, check=True).stdout
    return harness.Screen(json.loads(data))


class RecordingTest(harness.PaneTest):
    def test_recording_replays_to_what_the_pane_shows(self):
        pane = self.pane
        cast = os.path.join(pane.dir, "run.cast")
        self.assertEqual(pane.run("machine_probe", "fill", "4F"), 0)  # a red screen to wipe
        self.assertEqual(pane.run("fenk", "/wd", "+30", env={"BATKIT_RECORD": cast}), 0)
        pane.start("velk", "/ask", "Recorded on a terminal?", env={"BATKIT_RECORD": cast})
        pane.wait_text("Recorded on a terminal?")
        pane.send_keys("y")
        self.assertEqual(pane.wait_done(), 1)

        header, events = cast_read(cast)
        self.assertEqual((header["version"], header["width"], header["height"]), (2, 80, 25))
        self.assertIn("timestamp", header)
        times = [event[0] for event in events]
        self.assertEqual(times, sorted(times))
        self.assertGreater(len(events), 5, "the wipe is recorded frame by frame")

        # velk ends on a cleared screen with the prompt on row 0; the
        # recording holds every other row as the pane shows it.
        recorded, shown = cast_replay(events), pane.replay()
        for row in range(1, 25):
            for col in range(80):
                want = shown.cell(row, col)
                got = recorded.cell(row, col)
                self.assertEqual((got["ch"], got["fg"], got["bg"]), (want["ch"], want["fg"], want["bg"]), (row, col))

    def test_recording_starts_with_the_screen_the_run_found(self):
        # pellivan /pauz writes one row: the recording shows the rest of the
        # screen as the pane does (painted from the read-back, or left alone
        # where the screen could not be read back).
        pane = self.pane
        cast = os.path.join(pane.dir, "pause.cast")
        self.assertEqual(pane.run("machine_probe", "fill", "4F"), 0)
        pane.start("pellivan", "/pauz", env={"BATKIT_RECORD": cast})
        pane.wait_text("Press Any Key")
        pane.send_keys("x")
        self.assertEqual(pane.wait_done(), 0)
        _, events = cast_read(cast)
        recorded, shown = cast_replay(events), pane.replay()
        for row in (3, 12, 24):
            for col in range(0, 80, 7):
                want, got = shown.cell(row, col), recorded.cell(row, col)
                self.assertEqual((got["ch"], got["fg"], got["bg"]), (want["ch"], want["fg"], want["bg"]), (row, col))

    def test_unwritable_record_file_is_reported_once_after_the_run(self):
        pane = self.pane
        cast = os.path.join(pane.dir, "missing", "run.cast")
        self.assertEqual(pane.run("fenk", "+31", env={"BATKIT_RECORD": cast}), 0)
        text = "".join(pane.capture())  # the message may wrap at column 80
        self.assertEqual(text.count("could not record"), 1, text)
        self.assertIn("No such file or directory", text)


if __name__ == "__main__":
    harness.main()
