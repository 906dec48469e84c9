"""The screen a run starts from is the screen the user sees: the shell's
output stays outside what a program draws, `clear` is respected, and a
program that puts the screen back puts back what the terminal showed.
Each case runs with read-back (tmux's variables as tmux sets them) and
without (tmux's variables unset: nothing can be read back)."""
import harness

harness.require_tmux()

BLUE = harness.ANSI_OF_PC[1]


class ScreenStartTest(harness.PaneTest):
    def modes(self):
        return (("read back", self.pane.read_back_env()), ("nothing read back", {}))

    def test_echoed_lines_stay_outside_a_rectangle(self):
        for name, env in self.modes():
            with self.subTest(name):
                pane = self.pane
                pane.start_line("clear; for i in 1 2 3 4 5 6 7 8; do echo line-$i; done; "
                                "{fenk} /prt +31 5 5 10 20", env)
                self.assertEqual(pane.wait_done(), 0)
                lines = pane.capture()
                for row in range(5):
                    self.assertEqual(lines[row], "line-%d" % (row + 1), name)
                self.assertEqual(lines[6][:5], "line-", name)
                screen = pane.replay()
                self.assertEqual(screen.bg(7, 10), BLUE, name)
                self.assertEqual(screen.bg(7, 30), -1, name + ": outside the rectangle")

    def test_clear_is_respected_and_pellivan_puts_the_listing_back(self):
        for name, env in self.modes():
            with self.subTest(name):
                pane = self.pane
                # The message is typed as H''i so that the command line
                # itself never shows the text that is waited for.
                pane.start_line("{fenk} +31; clear; for i in $(seq 1 20); do echo entry-$i; done; "
                                "{pellivan} /row 25 R 12 H''i", env)
                pane.wait_text("Hi")
                lines = pane.capture()
                self.assertEqual(lines[0], "entry-1", name)
                self.assertEqual(lines[11], "entry-12", name)
                screen = pane.replay()
                self.assertNotEqual(screen.bg(3, 3), BLUE, name + ": the old blue screen stays away")
                pane.send_keys("x")
                self.assertEqual(pane.wait_done(), 0)
                lines = pane.capture()
                for row in range(11):
                    self.assertEqual(lines[row], "entry-%d" % (row + 1), name)
                if env:
                    self.assertEqual(lines[12], "entry-13", "the moved row is put back exactly")
                self.assertNotEqual(pane.replay().bg(3, 3), BLUE, name)


if __name__ == "__main__":
    harness.main()
