"""The shell functions in a script on a real terminal, in bash, dash, zsh and
fish: Ctrl+Z stops the script and its program together, and after fg the
program takes the terminal again and its answer reaches the script's
variables; Ctrl+C ends the script. The private directory is gone either way."""

import os
import time

import harness

harness.require_tmux()

SCRIPTS = {
    "sh": "set -eu\n. {source}/scripts/batkit.sh\nst=0; velk /npt Name || st=$?\n"
          "printf '%s %s\\n' \"$st\" \"$INPUT\" > {out}\n",
    "fish": "source {source}/scripts/batkit.fish\nvelk /npt Name\nprintf '%s %s\\n' $status $INPUT > {out}\n",
}


class ShellFunctionsTest(harness.PaneTest):
    def start_script(self, shell):
        pane = self.pane
        self.tmp = os.path.join(pane.dir, "tmp-" + shell)
        os.makedirs(self.tmp)
        self.out = os.path.join(pane.dir, "out-" + shell)
        script = os.path.join(pane.dir, "script-" + shell)
        with open(script, "w") as f:
            f.write(SCRIPTS["fish" if shell == "fish" else "sh"].format(source=harness.SOURCE, out=self.out))
        pane.start("/usr/bin/env", shell, script, env={"TMPDIR": self.tmp, "BATKIT_BIN": harness.BIN})
        pane.wait_text("Press Return When Done")

    def leftovers(self):
        return [name for name in os.listdir(self.tmp) if name.startswith("batkit.")]

    def wait_file(self, path, timeout=10):
        deadline = time.time() + timeout
        while not os.path.exists(path) or os.path.getsize(path) == 0:
            if time.time() >= deadline:
                raise AssertionError("%s was not written; pane:\n%s" % (path, "\n".join(self.pane.capture())))
            time.sleep(0.05)
        with open(path) as f:
            return f.read()

    def test_answer_arrives_after_ctrl_z_and_fg(self):
        for shell in ("bash", "dash", "zsh", "fish"):
            with self.subTest(shell=shell):
                self.start_script(shell)
                self.pane.send_keys("C-z")
                self.pane.wait_done()  # the prompt's own command line goes on with 148
                self.pane.type_text("fg")
                self.pane.send_keys("Enter")
                time.sleep(0.5)
                self.pane.type_text("bob")
                self.pane.send_keys("Enter")
                self.assertEqual(self.wait_file(self.out), "1 BOB\n")
                self.assertEqual(self.leftovers(), [])

    def test_ctrl_c_ends_the_script_and_cleans_up(self):
        for shell in ("bash", "dash", "zsh"):
            with self.subTest(shell=shell):
                self.start_script(shell)
                self.pane.send_keys("C-c")
                self.assertEqual(self.pane.wait_interrupted(), 130)
                self.assertFalse(os.path.exists(self.out), "the script went on after Ctrl+C")
                self.assertEqual(self.leftovers(), [])


if __name__ == "__main__":
    harness.main()
