"""skeldon in a real terminal: a batch of calls builds the same screen as on
the virtual machine, a box with its colours and shadow, the blink-mode
switch shown as blinking text or as bright backgrounds, and the shell's
prompt where the last call left the cursor.

The batches run with the pane's TMUX and TMUX_PANE (which the harness's
shell starts without), so each run starts from what the pane shows, the
shell's `echo` lines included, as under DOS."""

import json
import os
import shlex
import subprocess

import harness

harness.require_tmux()

PC = harness.ANSI_OF_PC
SKELDON = os.path.join(harness.BIN, "skeldon")


def cell_text(code):
    return " " if code == 0 else bytes([code]).decode("cp437")


def shown(attr, blink_mode):
    """(fg, bg, blink) a terminal shows for a PC attribute."""
    high = bool(attr & 0x80)
    bg = PC[(attr >> 4) & 7] + (8 if high and not blink_mode else 0)
    return PC[attr & 15], bg, high and blink_mode


def terminal_cell(screen, row, col):
    """(ch, fg, bg, blink) of the pane, the terminal's own colours read as light grey on black."""
    c = screen.cell(row, col)
    fg = 7 if c["fg"] == -1 else c["fg"]
    bg = 0 if c["bg"] == -1 else c["bg"]
    return (c["ch"] or " ", fg, bg, bool(c["blink"]))


class VirtualBatch:
    """The same batch on the virtual PC: skeldon calls share a screen file;
    an `echo` is the shell writing its line at the PC cursor, as the
    console would (the cells keep their attribute, the line ends with CR LF)."""

    def __init__(self, directory):
        self.screen = os.path.join(directory, "virtual.screen")
        self.report = os.path.join(directory, "virtual.json")
        blank = bytes([0x20, 0x07]) * 2000
        trailer = b"BKS\x01" + bytes([0, 0, 6, 7, 3, 1, 0, 0])
        with open(self.screen, "wb") as f:
            f.write(blank + trailer)

    def skeldon(self, *args):
        env = dict(os.environ, BATKIT_MACHINE="virtual", BATKIT_SCREEN=self.screen, BATKIT_REPORT=self.report)
        env.pop("BATKIT_KEYS", None)
        subprocess.run([SKELDON] + list(args), env=env, check=False, capture_output=True)

    def echo(self, text):
        with open(self.screen, "rb") as f:
            data = bytearray(f.read())
        row, col = data[4004], data[4005]
        for ch in text.encode("cp437"):
            data[(row * 80 + col) * 2] = ch
            col += 1
            if col == 80:
                row, col = row + 1, 0
        row, col = row + 1, 0
        assert row < 25, "the batch is laid out so that echo lines never scroll"
        data[4004], data[4005] = row, col
        with open(self.screen, "wb") as f:
            f.write(bytes(data))

    def result(self):
        """(cells, blink mode): cells[row][col] = (ch, attr)."""
        with open(self.screen, "rb") as f:
            data = f.read()
        cells = [[(data[(r * 80 + c) * 2], data[(r * 80 + c) * 2 + 1]) for c in range(80)] for r in range(25)]
        return cells, bool(data[4009])


class SkeldonTest(harness.PaneTest):
    def run_batch(self, steps):
        """Runs the steps as one bash script in the pane and on the virtual
        PC; answers the pane's screen and the virtual cells and blink mode."""
        lines = []
        virtual = VirtualBatch(self.pane.dir)
        for step in steps:
            if step[0] == "echo":
                lines.append("echo %s" % shlex.quote(step[1]))
                virtual.echo(step[1])
            else:
                lines.append(" ".join(shlex.quote(a) for a in [SKELDON] + list(step)))
                virtual.skeldon(*step)
        script = os.path.join(self.pane.dir, "batch.sh")
        with open(script, "w") as f:
            f.write(self.tmux_environment() + "\n".join(lines) + "\n")
        self.assertEqual(self.pane.run("/bin/bash", script, timeout=30), 0)
        cells, blink_mode = virtual.result()
        return self.pane.replay(), cells, blink_mode

    def tmux_environment(self):
        """The variables tmux gives the shells of its panes (the harness's
        shell starts without them), so batkit reads the pane back."""
        socket, pid, pane = self.pane.tmux("display", "-p", "-t", "t", "#{socket_path} #{pid} #{pane_id}").split()
        return "export TMUX=%s TMUX_PANE=%s\n" % (shlex.quote("%s,%s,0" % (socket, pid)), shlex.quote(pane))

    def assert_same_screen(self, screen, cells, blink_mode, rows):
        wrong = []
        for row in rows:
            for col in range(80):
                ch, attr = cells[row][col]
                want = (cell_text(ch),) + shown(attr, blink_mode)
                got = terminal_cell(screen, row, col)
                if got != want:
                    wrong.append("(%d,%d) got %r want %r" % (row, col, got, want))
        self.assertEqual(wrong[:8], [], "%d cells differ" % len(wrong))

    # The same calls as below without echo lines: the screen kept between
    # runs carries every call's work to the next.
    CALLS = [
        ("/sbox", "+31", "D", "1", "2", "8", "40"),
        ("/line", "+14", "H", "10", "0", "80"),
        ("/schr", "+78", "H", "12", "5", "10", "X"),
        ("/snvrt", "H", "18", "0", "80"),
        ("/sbrgt", "V", "0", "60", "25"),
        ("/scolr", "+47", "H", "14", "0", "40"),
        ("/chbx", "+112", "177", "2", "50", "6", "70"),
        ("/sbox", "sd", "15", "44", "17", "56"),
        ("/sblink", "H", "20", "0", "5"),
        ("/mvcur", "24", "0"),
    ]

    def test_ten_calls_build_the_virtual_screen(self):
        screen, cells, blink_mode = self.run_batch(self.CALLS)
        self.assertTrue(blink_mode)
        self.assert_same_screen(screen, cells, blink_mode, range(24))  # the prompt comes on row 24

    def test_ten_calls_with_echo_lines_between_them(self):
        steps = [("/mvcur", "18", "0"), ("echo", "one: a box next")]
        echoes = ["two: a line", "three: letters", "four: row 18 inverted", "five", "six", "seven"]
        for i, call in enumerate(self.CALLS[:-1]):
            steps.append(call)
            if i % 2 == 1 and echoes:
                steps.append(("echo", echoes.pop(0)))
        steps.append(self.CALLS[-1])
        screen, cells, blink_mode = self.run_batch(steps)
        self.assertIn("one: a box next", "".join(cell_text(c) for c, _ in cells[18]))
        self.assert_same_screen(screen, cells, blink_mode, range(24))

    def test_box_with_colours_and_shadow(self):
        pane = self.pane
        self.assertEqual(pane.run("machine_probe", "fill", "07"), 0)
        self.assertEqual(pane.run("skeldon", "/sbox", "+31", "D", "5", "10", "15", "50"), 8)
        screen = pane.replay()
        self.assertEqual([screen.ch(5, 10), screen.ch(5, 30), screen.ch(5, 50), screen.ch(10, 10), screen.ch(15, 50)],
                         ["╔", "═", "╗", "║", "╝"])
        self.assertEqual((screen.fg(5, 10), screen.bg(5, 10)), (PC[15], PC[1]))
        self.assertEqual((screen.ch(10, 30), screen.bg(10, 30)), (" ", PC[1]))
        for row, col in ((6, 51), (6, 52), (15, 52), (16, 12), (16, 52)):
            self.assertEqual((screen.fg(row, col), screen.bg(row, col)), (PC[8], PC[0]), (row, col))
        for row, col in ((5, 51), (16, 11), (17, 30)):
            self.assertNotEqual(screen.fg(row, col), PC[8], (row, col))

    def type_line(self, line, number):
        """Types a command line at the prompt (no clear before it) and waits
        for the line "done-<number>" it prints at its end (typed so that the
        command line itself does not show it)."""
        self.pane.type_text("%s; echo done-$((%d))" % (line, number))
        self.pane.send_keys("Enter")
        self.pane.wait_text("done-%d" % number, timeout=10)

    def test_blink_switch_shown_as_bright_backgrounds_then_blinking(self):
        pane = self.pane
        probe = os.path.join(harness.BIN, "machine_probe")
        self.type_line("clear; %s fill 1F; %s /bbrt" % (probe, SKELDON), 1)
        screen = pane.replay()
        for row, col in ((5, 3), (12, 40), (23, 79)):
            cell = screen.cell(row, col)
            self.assertEqual((cell["fg"], cell["bg"], cell["blink"]), (PC[15], PC[9], False), (row, col))
        # One cell toggled back and the switch set to blinking: every other
        # cell keeps bit 7, now shown blinking on the dark background, though
        # this run wrote only the one cell.
        self.type_line("%s /sblink 5 3" % SKELDON, 2)
        screen = pane.replay()
        cell = screen.cell(5, 3)
        self.assertEqual((cell["bg"], cell["blink"]), (PC[1], False))
        for row, col in ((5, 4), (12, 40), (23, 79)):
            cell = screen.cell(row, col)
            self.assertEqual((cell["fg"], cell["bg"], cell["blink"]), (PC[15], PC[1], True), (row, col))

    def test_blink_switch_repaints_the_cells_the_run_started_with(self):
        # The screen is read back: the second call starts from the first
        # call's blinking cells as the terminal shows them, and its switch
        # to bright backgrounds must show on them too, not only on row 1.
        pane = self.pane
        pane.start_line("clear; %s /sblink H 0 0 5; %s /sbbrt H 1 0 5; echo" % (SKELDON, SKELDON),
                        env=pane.read_back_env())
        pane.wait_done()
        screen = pane.replay()
        for row in (0, 1):
            for col in range(2, 5):
                cell = screen.cell(row, col)
                self.assertEqual((cell["bg"], cell["blink"]), (PC[8], False), (row, col))

    def test_prompt_comes_where_the_cursor_was_moved(self):
        pane = self.pane
        self.assertEqual(pane.run("machine_probe", "fill", "07"), 0)
        pane.run("skeldon", "/mvcur", "20", "0")
        lines = pane.capture()
        self.assertTrue(lines[20].startswith("$"), "\n".join(lines))
        screen = pane.replay()
        self.assertEqual((screen.cursor["row"], screen.cursor["col"]), (20, 2))
        self.assertTrue(screen.cursor["visible"])
        # Hidden by /crsr for the next batkit run, the cursor still comes
        # back for the shell's prompt; the next run finds it hidden.
        pane.run("skeldon", "/crsr")
        self.assertTrue(pane.replay().cursor["visible"])
        # (beside the screen file: the terminal's modes before the first run,
        # tty_modes.h, and the scratch file saves write into, screen_file.h)
        state = [f for f in os.listdir(os.path.join(pane.runtime, "batkit")) if not f.endswith((".modes", ".next"))]
        self.assertEqual(len(state), 1)
        with open(os.path.join(pane.runtime, "batkit", state[0]), "rb") as f:
            data = f.read()
        self.assertEqual(data[4006] & 0x20, 0x20, "the hidden cursor is kept for the next run")


if __name__ == "__main__":
    harness.main()
