"""The bell in a real terminal: a program whose standard output carries no
answer rings it on standard output (a redirection silences it, a pipe
gets it); one whose standard output carries its answer (velk captured)
rings the terminal and keeps the bell out of the answer."""

import os
import shlex

import harness

harness.require_tmux()

MENU = ("176", "Main", "One", "Two", "Three")


def command(program, *args):
    return " ".join(shlex.quote(a) for a in [harness.program_path(program)] + list(args))


class BellTest(harness.PaneTest):
    def test_menu_bell_follows_standard_output(self):
        pane = self.pane
        # Redirected: the bell of a key without an action is silent.
        pane.start_line("clear; %s > /dev/null" % command("torquine", *MENU))
        pane.wait_text("Three")
        pane.send_keys("x", "Enter")
        self.assertEqual(pane.wait_done(), 1)
        self.assertNotIn(b"\x07", pane.raw_output())
        # Standard output is the terminal: the same key rings it.
        pane.start("torquine", *MENU)
        pane.wait_text("Three")
        pane.send_keys("x", "Enter")
        self.assertEqual(pane.wait_done(), 1)
        self.assertIn(b"\x07", pane.raw_output())

    def test_pager_bell_goes_down_a_pipe(self):
        pane = self.pane
        text = os.path.join(pane.dir, "three.txt")
        with open(text, "w") as f:
            f.write("one\ntwo\nthree\n")
        out = os.path.join(pane.dir, "od.txt")
        pane.start_line("clear; %s | od -c > %s" % (command("murlo", text), shlex.quote(out)),
                        env={"BATKIT_SOUND": "off"})
        pane.wait_text("three")
        pane.send_keys("Down", "Escape")
        self.assertEqual(pane.wait_done(), 0)
        with open(out) as f:
            self.assertIn("\\a", f.read())
        self.assertNotIn(b"\x07", pane.raw_output())

    def test_captured_answer_keeps_the_bell_out(self):
        pane = self.pane
        out = os.path.join(pane.dir, "answer")
        pane.start_line("clear; x=$(%s); printf '%%s' \"$x\" | od -c > %s"
                        % (command("velk", "/npt", "Name?"), shlex.quote(out)))
        pane.wait_text("Press Return When Done")
        pane.type_text("~ab")  # ~ is refused with the bell
        pane.send_keys("Enter")
        self.assertEqual(pane.wait_done(), 0)
        with open(out) as f:
            answer = f.read()
        self.assertIn("A   B", answer)
        self.assertNotIn("\\a", answer)
        self.assertIn(b"\x07", pane.raw_output(), "the bell rang the terminal")


if __name__ == "__main__":
    harness.main()
