"""murlo in a real terminal: keys as the terminal sends them, the pages and
the end marker as painted, the bell of a refusal without a sound device
(and no audio library message on the screen), the sound rendered to a WAV
file, Ctrl+S, and the terminal after Ctrl+C."""

import os
import struct
import time
import wave

import harness

harness.require_tmux()


def numbered_file(directory, count):
    path = os.path.join(directory, "lines.txt")
    with open(path, "w") as f:
        for i in range(count):
            f.write("line %d\n" % i)
    return path


def wav_tones(path):
    """(hz, seconds) of each steady tone in a 16-bit mono WAV file, from its half periods."""
    with wave.open(path) as w:
        rate = w.getframerate()
        data = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    runs = []
    for s in samples:
        sign = (s > 0) - (s < 0)
        if runs and runs[-1][0] == sign:
            runs[-1][1] += 1
        else:
            runs.append([sign, 1])
    tones, i = [], 0
    while i < len(runs):
        if runs[i][0] == 0:
            i += 1
            continue
        j = i + 1
        while j < len(runs) and runs[j][0] != 0 and abs(runs[j][1] - runs[j - 1][1]) <= max(2, runs[j - 1][1] // 50):
            j += 1
        total = sum(r[1] for r in runs[i:j])
        if j - i >= 3:
            tones.append((rate * (j - i) / (2.0 * total), total / rate))
        i = j
    return tones


class MurloTest(harness.PaneTest):
    def test_pages_keys_and_the_end(self):
        pane = self.pane
        path = numbered_file(pane.dir, 100)
        pane.start("murlo", "+31", path)
        pane.wait_text("line 21")
        lines = pane.wait_text("ESC = Exit")
        self.assertEqual(lines[1].rstrip(), "line 0")
        self.assertIn("ESC = Exit", lines[24])
        pane.send_keys("Down")
        self.assertEqual(pane.wait_text("line 22")[22].rstrip(), "line 22")
        pane.send_keys("End")
        lines = pane.wait_text("[ END OF FILE ]")
        self.assertEqual(lines[21].rstrip(), "line 99")
        screen = pane.replay()
        self.assertEqual((screen.fg(5, 1), screen.bg(5, 1)), (harness.ANSI_OF_PC[15], harness.ANSI_OF_PC[1]))
        # No sound device here: the refusal is the terminal's bell, and no
        # library has written anything on the screen.
        pane.send_keys("Down")
        pane.send_keys("Home")
        pane.wait_text("line 0")
        self.assertIn(b"\a", pane.raw_output())
        self.assertNotIn(b"ALSA", pane.raw_output())
        self.assertNotIn(b"jack", pane.raw_output().lower())
        pane.send_keys("Escape")
        self.assertEqual(pane.wait_done(), 0)
        lines = pane.capture()
        self.assertTrue(all("line" not in line for line in lines[1:]), lines)

    def test_lines_scrolled_in_a_region_show_as_the_pager_has_them(self):
        # Lines of different lengths: each move changes most cells of the
        # text rows, which scroll inside a region between the title and the
        # key line. What tmux shows must be the file's lines in order.
        pane = self.pane
        path = os.path.join(pane.dir, "ragged.txt")
        words = "the quick brown fox jumps over a lazy dog while murlo pages on "
        with open(path, "w") as f:
            for i in range(60):
                f.write("%02d %s\n" % (i, words[: (i * 17) % 60 + 5]))
        pane.start("murlo", "+31", path)
        pane.wait_text("ESC = Exit")
        for key in ["Down"] * 6 + ["Up"] * 3:
            pane.send_keys(key)
            time.sleep(0.05)
        lines = pane.wait_text("%02d " % 23)
        self.assertEqual([line[:2] for line in lines[1:22]], ["%02d" % i for i in range(3, 24)])
        self.assertIn("ESC = Exit", lines[24])
        self.assertRegex(pane.raw_output(), rb"\x1b\[2;2[0-9]r", "the text rows scrolled inside a region")
        screen = pane.replay()
        self.assertEqual([screen.line(row).rstrip() for row in range(1, 22)], [line.rstrip() for line in lines[1:22]])
        pane.send_keys("Escape")
        self.assertEqual(pane.wait_done(), 0)

    def test_refusal_figure_rendered_to_wav(self):
        pane = self.pane
        path = numbered_file(pane.dir, 3)
        sound = os.path.join(pane.dir, "murlo.wav")
        pane.start("murlo", path, env={"BATKIT_SOUND": "wav:" + sound})
        pane.wait_text("[ END OF FILE ]")
        pane.send_keys("Down")
        time.sleep(0.5)
        self.assertNotIn(b"\a", pane.raw_output())
        # Ctrl+S as the terminal sends it (not flow control): the next
        # refusal is the bell, and no notes follow.
        pane.send_keys("C-s", "Down")
        deadline = time.time() + 3
        while b"\a" not in pane.raw_output() and time.time() < deadline:
            time.sleep(0.02)
        self.assertIn(b"\a", pane.raw_output())
        pane.send_keys("Escape")
        self.assertEqual(pane.wait_done(), 0)
        tones = wav_tones(sound)
        self.assertEqual(len(tones), 3, tones)
        tick = 65536 / 1193182 / 4
        for (hz, seconds), (want_hz, ticks) in zip(tones, [(262, 3), (349, 6), (220, 9)]):
            self.assertAlmostEqual(hz, want_hz, delta=2)
            self.assertAlmostEqual(seconds, ticks * tick, delta=0.006)

    def test_interrupt_restores_the_terminal(self):
        pane = self.pane
        before = pane.stty()
        path = numbered_file(pane.dir, 50)
        pane.start("murlo", path)
        pane.wait_text("line 21")
        pane.send_keys("C-c")
        self.assertEqual(pane.wait_interrupted(), 130)
        self.assertEqual(pane.stty(), before)
        self.assertTrue(pane.replay().cursor["visible"])
        # murlo's own ending: the text is gone.
        self.assertTrue(all("line" not in line for line in pane.capture()), pane.capture())


if __name__ == "__main__":
    harness.main()
