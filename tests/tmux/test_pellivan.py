"""pellivan in a real terminal: moving text is seen, and a key ends the
display with the screen exactly as it was before."""

import os
import struct
import time

import harness

harness.require_tmux()

# A screen to start from: printable characters that differ from cell to
# cell, blue rows and green rows. The cursor starts where the terminal has
# it (row 0, column 0 after the shell's clear), so the prompt after the run
# lands at the start of row 0.
ATTRS = (0x1F, 0x2E)


def pattern_char(row, col):
    return chr(0x21 + (row * 80 + col) % 90)


def screen_file(path):
    data = bytearray()
    for row in range(25):
        for col in range(80):
            data += bytes([ord(pattern_char(row, col)), ATTRS[row % 2]])
    data += b"BKS\x01" + bytes([24, 0, 6, 7, 3, 1, 0, 0])
    with open(path, "wb") as f:
        f.write(data)
    return path


def pattern_line(row):
    return "".join(pattern_char(row, col) for col in range(80))


class PellivanTest(harness.PaneTest):
    def start_on_pattern(self, *args):
        path = screen_file(os.path.join(self.pane.dir, "screen.bks"))
        # The pattern is on the terminal before pellivan starts.
        self.pane.start("pellivan", *args, env={"BATKIT_SCREEN": path}, before=["machine_probe", "show"])

    def assert_pattern_back(self):
        self.assertEqual(self.pane.wait_done(), 0)
        lines = self.pane.capture()
        self.assertEqual(lines[0][2:], pattern_line(0)[2:], "row 0 is put back (the prompt is at its start)")
        for row in range(1, 25):
            self.assertEqual(lines[row], pattern_line(row), "row %d is put back" % row)
        screen = self.pane.replay()
        for row, col in ((0, 40), (3, 0), (12, 40), (24, 79), (23, 79)):
            pc = ATTRS[row % 2]
            self.assertEqual((screen.fg(row, col), screen.bg(row, col)),
                             (harness.ANSI_OF_PC[pc & 15], harness.ANSI_OF_PC[pc >> 4 & 7]), (row, col))
        self.assertTrue(screen.cursor["visible"])

    def test_row_moves_in_the_colour_under_it_and_a_key_ends_it(self):
        pane = self.pane
        self.start_on_pattern("/row", "25", "R", "12", "Moving along row twelve")
        first = pane.wait_text("Moving along row twelve")
        time.sleep(0.5)
        second = pane.capture()
        self.assertNotEqual(first[12], second[12], "the text moves")
        self.assertIn("twelve", second[12])
        self.assertEqual(second[11], pattern_line(11))
        self.assertEqual(second[13], pattern_line(13))
        screen = pane.replay()
        col = second[12].index("M")
        self.assertEqual((screen.fg(12, col), screen.bg(12, col)), (harness.ANSI_OF_PC[15], harness.ANSI_OF_PC[1]),
                         "the colour of the screen under the row")
        pane.send_keys("x")
        self.assert_pattern_back()

    def test_left_and_right_columns_move_and_the_edges_come_back(self):
        pane = self.pane
        self.start_on_pattern("/lr", "+79", "25", "Sides")
        lines = pane.wait_text("S")
        deadline = time.time() + 5
        while "".join(line[0] for line in lines).count("Sides") < 3 and time.time() < deadline:
            time.sleep(0.05)
            lines = pane.capture()
        left = "".join(line[0] for line in lines)
        self.assertIn("Sides", left)
        time.sleep(0.5)
        later = pane.capture()
        self.assertNotEqual(left, "".join(line[0] for line in later), "the text moves")
        self.assertEqual(later[10][1:79], pattern_line(10)[1:79])
        screen = pane.replay()
        row = left.index("S")
        self.assertEqual((screen.fg(row, 0), screen.bg(row, 0)), (harness.ANSI_OF_PC[15], harness.ANSI_OF_PC[4]))
        pane.send_keys("Escape")
        self.assert_pattern_back()

    def test_row_never_known_is_given_back_in_the_terminals_colours(self):
        # No read-back: the run's screen is a guess, and the second run's
        # kept screen still holds that guess on row 24. The bar's row, put
        # back from a copy of it, must show the terminal's default colours,
        # not grey on black, in both runs.
        pane = self.pane
        for run in (1, 2):
            pane.start_line("clear; ls /; {pellivan} /pauz")
            pane.wait_text("Press Any Key")
            time.sleep(0.2)
            pane.send_keys("x")
            self.assertEqual(pane.wait_done(), 0)
            screen = pane.replay()
            for col in range(80):
                cell = screen.cell(24, col)
                self.assertEqual((cell["fg"], cell["bg"], cell["ch"]), (-1, -1, " "),
                                 "run %d, row 24, column %d" % (run, col))


if __name__ == "__main__":
    harness.main()
