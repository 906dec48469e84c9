"""fenk in a real terminal: colours as sent, an effect as it runs, the usage
page with a key, the terminal's modes after an interrupt, and the screen kept
between runs."""

import time

import harness

harness.require_tmux()

BLUE, RED, WHITE = harness.ANSI_OF_PC[1], harness.ANSI_OF_PC[4], harness.ANSI_OF_PC[15]


def row_backgrounds(screen):
    return [screen.bg(row, 40) for row in range(25)]


class FenkTest(harness.PaneTest):
    def test_colour_fill(self):
        pane = self.pane
        self.assertEqual(pane.run("fenk", "+31"), 0)  # 31 = 0x1F: white on blue
        screen = pane.replay()
        for row, col in ((0, 5), (12, 40), (24, 79)):
            self.assertEqual((screen.fg(row, col), screen.bg(row, col)), (WHITE, BLUE), (row, col))
        # fenk leaves the PC cursor at the top-left: the prompt comes there.
        self.assertTrue(screen.line(0).startswith("$"), screen.line(0))
        self.assertEqual((screen.cursor["row"], screen.cursor["col"]), (0, 2))

    def test_wipe_down_caught_midway_and_at_the_end(self):
        pane = self.pane
        pane.start("fenk", "/wd", "+31", before=["machine_probe", "fill", "4F"])  # a red screen to wipe
        midway = None
        deadline = time.time() + 5
        while time.time() < deadline and midway is None:
            backgrounds = row_backgrounds(pane.replay())
            if backgrounds[0] == BLUE and backgrounds[24] == RED:
                midway = backgrounds
            time.sleep(0.03)
        self.assertIsNotNone(midway, "no frame showed the wipe under way")
        first_red = midway.index(RED)
        self.assertEqual(midway[:first_red], [BLUE] * first_red, "wiped rows are above the rest")
        self.assertEqual(midway[first_red:24], [RED] * (24 - first_red))
        self.assertEqual(pane.wait_done(), 0)
        self.assertEqual(row_backgrounds(pane.replay())[1:], [BLUE] * 24)

    def test_usage_page_waits_for_a_key(self):
        pane = self.pane
        pane.start("fenk")
        lines = pane.wait_text("OPTION LIST")
        self.assertIn("FENK Ver", "\n".join(lines))
        time.sleep(0.2)
        self.assertIsNotNone(pane.foreground_pid(), "the page waits for a key")
        pane.send_keys("Enter")
        self.assertEqual(pane.wait_done(), 0)

    def test_interrupt_during_an_effect_restores_the_terminal(self):
        pane = self.pane
        before = pane.stty()
        self.assertEqual(pane.run("machine_probe", "fill", "4F"), 0)
        pane.start("fenk", "/wd", "+31")
        deadline = time.time() + 5
        while time.time() < deadline and row_backgrounds(pane.replay())[0] != BLUE:
            time.sleep(0.02)
        pane.send_keys("C-c")
        self.assertEqual(pane.wait_interrupted(), 130)
        self.assertEqual(pane.stty(), before)
        screen = pane.replay()
        self.assertTrue(screen.cursor["visible"])
        pane.type_text("echo plain")
        pane.send_keys("Enter")
        lines = pane.wait_text("$ echo plain")
        row = next(i for i, line in enumerate(lines) if "$ echo plain" in line)
        screen = pane.replay()
        self.assertEqual((screen.fg(row + 1, 0), screen.bg(row + 1, 0)), (-1, -1), "colours were reset")

    def test_a_wipe_after_a_fill_sees_the_blue_screen(self):
        pane = self.pane
        self.assertEqual(pane.run("fenk", "+31"), 0)
        # The pane is cleared before the next run; the screen the PC keeps is
        # still the blue one, and the wipe clears in its colour.
        self.assertEqual(pane.run("fenk", "/wd"), 0)
        screen = pane.replay()
        self.assertEqual(row_backgrounds(screen)[1:], [BLUE] * 24)
        self.assertEqual(screen.fg(10, 10), WHITE)


if __name__ == "__main__":
    harness.main()
