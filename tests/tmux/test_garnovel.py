"""garnovel in a real terminal: no option but the usage page sends a byte to
the terminal or changes its modes, DIR reaches the pane's own shell through
batkit.sh, and the usage page is drawn and waits for a key."""

import os
import shlex
import time

import harness

harness.require_tmux()

# Every option with arguments that exist on any host.
OPTIONS = [
    ["/day"], ["/wkd"], ["/mo"], ["/yr"], ["/hr"], ["/min"], ["/dos"], ["/drv"], ["/rod"], ["/dsp"],
    ["/vmd"], ["/vpg"], ["/col"], ["/row"], ["/brk"], ["/ver"], ["/scrl"], ["/nmbl"], ["/cpsl"],
    ["/rtd"], ["/pth"], ["/esiz"], ["/fenv"], ["/drx", "c"], ["/ddx", "C:\\etc"], ["/dfx", "/etc/*.*"],
    ["/tfr", "/etc/passwd"], ["/tfa", "/etc/passwd"], ["/fdb", "c"], ["/nenv", "PATH"], ["/npth", "bin"],
    ["/fsiz", "/etc/passwd"], ["/idv", "c", "*"], ["/fdc", "/etc/passwd", "/etc/group"],
    ["/room", "c", "/etc/passwd"],
]


class GarnovelTest(harness.PaneTest):
    def script(self, name, lines):
        path = os.path.join(self.pane.dir, name)
        with open(path, "w") as f:
            f.write("#!/bin/bash\n" + "\n".join(lines) + "\n")
        os.chmod(path, 0o700)
        return path

    def test_answers_send_nothing_to_the_terminal(self):
        pane = self.pane
        binary = shlex.quote(harness.program_path("garnovel"))
        # The markers are printed from pieces, so the echoed command line never holds them whole.
        lines = ["printf 'some text the shell left\\n'", "printf '%s' '<<GAR' 'NOVEL>>'",
                 "export BATKIT_ENVFILE=%s" % shlex.quote(os.path.join(pane.dir, "handoff"))]
        for args in OPTIONS:
            lines.append("%s %s; printf '%%s' \"$? \"" % (binary, " ".join(shlex.quote(a) for a in args)))
        lines.append("printf '%s' '<<END' 'ANSWERS>>'")
        before = pane.stty()
        self.assertEqual(pane.run(self.script("answers.sh", lines), timeout=30), 0)
        raw = pane.raw_output()
        start = raw.index(b"<<GARNOVEL>>") + len(b"<<GARNOVEL>>")
        end = raw.index(b"<<ENDANSWERS>>")
        between = raw[start:end]
        # Only the statuses the script printed itself: digits and blanks.
        self.assertRegex(between.decode("ascii", "replace"), r"^(\d+ ){%d}$" % len(OPTIONS), between)
        self.assertEqual(pane.stty(), before)
        self.assertIn("some text the shell left", "\n".join(pane.capture()))

    def test_dir_reaches_the_shell(self):
        pane = self.pane
        source = os.path.join(harness.SOURCE, "scripts", "batkit.sh")
        lines = [
            "export BATKIT_BIN=%s" % shlex.quote(harness.BIN),
            ". %s" % shlex.quote(source),
            "cd /etc",
            "garnovel /pth; echo \"status $? DIR=$DIR\"",
            "garnovel /fsiz /etc/passwd; echo \"status $? INFO=$INFO\"",
        ]
        self.assertEqual(pane.run(self.script("dir.sh", lines)), 0)
        screen = "\n".join(pane.capture())
        self.assertIn("status 1 DIR=C:\\etc", screen)
        self.assertIn("status 1 INFO=%d" % os.path.getsize("/etc/passwd"), screen)

    def test_without_batkit_sh_the_value_comes_on_standard_output_or_a_note(self):
        pane = self.pane
        binary = shlex.quote(harness.program_path("garnovel"))
        lines = [
            "cd /etc",
            "d=$(%s /pth); echo \"status $? d=$d\"" % binary,
            "%s /pth; echo \"status $?\"" % binary,
        ]
        self.assertEqual(pane.run(self.script("plain.sh", lines)), 0)
        screen = "\n".join(pane.capture())
        self.assertIn("status 0 d=C:\\etc", screen)
        self.assertIn("could not be handed back to the shell", screen)

    def test_usage_page_draws_and_waits_for_a_key(self):
        pane = self.pane
        pane.start("garnovel", "/day", "extra")
        lines = pane.wait_text("/fenv - Free environ.")  # the last body line: the page is complete
        text = "\n".join(lines)
        self.assertIn("GARNOVEL Ver 1.2", text)
        self.assertIn("/fdc - File date comparison. /room - OK to copy file ?  /fenv - Free environ.", text)
        time.sleep(0.2)
        self.assertIsNotNone(pane.foreground_pid(), "the page waits for a key")
        pane.send_keys("Escape")
        self.assertEqual(pane.wait_done(), 0)
        screen = pane.replay()
        self.assertTrue(screen.cursor["visible"])


if __name__ == "__main__":
    harness.main()
