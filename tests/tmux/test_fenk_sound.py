"""fenk's effects with sound in a real terminal: /beep without a sound
device rings the terminal's bell and clears, with no audio library message
on the screen; /blko renders its tones into a WAV file while it clears."""

import os
import time

import harness
from test_murlo import wav_tones

harness.require_tmux()

BLUE = harness.ANSI_OF_PC[1]


class FenkSoundTest(harness.PaneTest):
    def test_beep_without_a_device_rings_the_bell(self):
        pane = self.pane
        self.assertEqual(pane.run("machine_probe", "fill", "4F"), 0)
        self.assertEqual(pane.run("fenk", "/beep", "+31"), 0)
        raw = pane.raw_output()
        self.assertIn(b"\a", raw)
        self.assertNotIn(b"ALSA", raw)
        screen = pane.replay()
        self.assertEqual([screen.bg(row, 40) for row in range(1, 25)], [BLUE] * 24)

    def test_beep_through_an_alsa_device(self):
        # ALSA's null device takes the sound like a card would: the kit
        # starts (no bell), the audio thread plays, and the stop at the end
        # of the run returns at once.
        pane = self.pane
        started = time.time()
        self.assertEqual(pane.run("fenk", "/beep", "+31", env={"BATKIT_SOUND": "alsa:null"}), 0)
        self.assertLess(time.time() - started, 3)
        self.assertNotIn(b"\a", pane.raw_output())
        # A device that does not exist: alsa-lib's complaint never reaches the screen.
        self.assertEqual(pane.run("fenk", "/beep", "+31", env={"BATKIT_SOUND": "alsa:nosuchdevice"}), 0)
        raw = pane.raw_output()
        self.assertIn(b"\a", raw)
        self.assertNotIn(b"ALSA", raw)
        self.assertNotIn(b"Unknown PCM", raw)

    def test_block_out_tones_in_a_wav_file(self):
        pane = self.pane
        sound = os.path.join(pane.dir, "blko.wav")
        self.assertEqual(pane.run("fenk", "/blko", "+31", env={"BATKIT_SOUND": "wav:" + sound}), 0)
        self.assertNotIn(b"\a", pane.raw_output())
        tones = wav_tones(sound)
        self.assertEqual([round(hz / 10) * 10 for hz, _ in tones], [220, 70] * 7 + [220])
        tick = 65536 / 1193182 / 4
        for hz, seconds in tones:
            self.assertAlmostEqual(seconds, 2 * tick, delta=0.012)


if __name__ == "__main__":
    harness.main()
