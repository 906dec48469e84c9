"""velk in a real terminal: a question answered with a key, an input typed
into the field (with the cursor shown there and nowhere else) and handed to
bash through batkit.sh, and the clock page keeping real time.

The screen saver starts after about 264 s without a key; that wait does not
fit this file's time budget, so the saver's start is tested on the virtual
machine (tests/message)."""

import os
import re
import shlex
import time

import harness

harness.require_tmux()

CYAN, BLUE = harness.ANSI_OF_PC[3], harness.ANSI_OF_PC[1]


def wait_file(path, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            time.sleep(0.05)
            with open(path) as f:
                return f.read()
        time.sleep(0.05)
    raise AssertionError("%s was not written within %s s" % (path, timeout))


class VelkTest(harness.PaneTest):
    def test_question_answered_with_y(self):
        pane = self.pane
        pane.start("velk", "/ask", "Copy the files now?")
        lines = pane.wait_text("(y/n)?")
        self.assertIn("Copy the files now?", "\n".join(lines))
        time.sleep(0.1)
        screen = pane.replay()
        self.assertEqual(screen.bg(0, 0), CYAN)           # the default backdrop, 0x30
        self.assertEqual(screen.bg(11, 40), BLUE)         # the window, 0x1B
        self.assertFalse(screen.cursor["visible"], "no cursor outside an input field")
        pane.send_keys("n")
        self.assertEqual(pane.wait_done(), 0)
        pane.start("velk", "/ask", "Really?")
        pane.wait_text("(y/n)?")
        pane.send_keys("x", "Enter", "y")  # x and Enter are ignored
        self.assertEqual(pane.wait_done(), 1)
        screen = pane.replay()
        self.assertTrue(screen.line(0).startswith("$"), screen.line(0))  # cleared, prompt at the top

    def test_input_handed_to_bash_through_batkit_sh(self):
        pane = self.pane
        out = os.path.join(pane.dir, "answer")
        script = "%s/scripts/batkit.sh" % harness.SOURCE
        line = ("clear; . %s; BATKIT_BIN=%s XDG_RUNTIME_DIR=%s; export BATKIT_BIN XDG_RUNTIME_DIR; "
                "velk /npt 'Your name?'; s=$?; printf '%%s|%%s' \"$s\" \"$INPUT\" > %s"
                % (shlex.quote(script), shlex.quote(harness.BIN), shlex.quote(pane.runtime), shlex.quote(out)))
        pane.tmux("send-keys", "-t", "t", "-l", line)
        pane.tmux("send-keys", "-t", "t", "Enter")
        lines = pane.wait_text("Press Return When Done")
        row = next(i for i, l in enumerate(lines) if "Your name?" in l) + 2
        time.sleep(0.1)
        screen = pane.replay()
        self.assertTrue(screen.cursor["visible"], "the cursor shows in the input field")
        self.assertEqual((screen.cursor["row"], screen.cursor["col"]), (row, 8))
        pane.type_text("it's $(id) `pwd`")
        pane.send_keys("Enter")
        self.assertEqual(wait_file(out), "1|IT'S $(ID) `PWD`")

    def test_clock_page_keeps_real_time(self):
        pane = self.pane
        pane.start("velk", "/td")
        lines = pane.wait_text("m ")

        def shown_time():
            text = "\n".join(pane.capture())
            found = re.search(r"[ 1]\d:\d\d:\d\d[ap]m", text)
            return found.group(0) if found else None

        first = shown_time()
        self.assertIsNotNone(first, "\n".join(lines))
        time.sleep(1.6)
        self.assertNotEqual(shown_time(), first, "the clock runs")
        self.assertFalse(pane.replay().cursor["visible"])
        pane.send_keys("Enter")
        status = pane.wait_done()
        self.assertTrue(1 <= status <= 24, status)


if __name__ == "__main__":
    harness.main()
