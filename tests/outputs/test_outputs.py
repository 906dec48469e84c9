"""Every file the programs write, tried against what a host may hold at its
name: a FIFO nobody reads, a planted symbolic link, a FIFO with a reader, a
full device written in place; and answers written to a full or closed
standard output. Run as root and, with --unprivileged, as nobody (setpriv).
Only /dev/full is ever named as a device, and only as a target written in
place: a failing test must not be able to replace a device node."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

BIN = os.environ.get("BATKIT_BIN_DIR", os.path.join(os.path.dirname(__file__), "../../build/bin"))
TIMEOUT = 10  # an output that blocks would hang for ever; this is "for ever"


def program(name):
    return os.path.join(BIN, name)


def run(args, env=None, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, setsid=False):
    """(status, standard error) of a program run without a terminal."""
    full_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/")}
    full_env.update(env or {})
    result = subprocess.run(args, env=full_env, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                            timeout=TIMEOUT, start_new_session=setsid)
    return result.returncode, result.stderr.decode("utf-8", "replace")


# Each output: how to make a program write it to PATH, and the status a run
# whose output was refused ends with (None: the run's own status stands,
# the refusal is a warning).
VIRTUAL = {"BATKIT_MACHINE": "virtual"}
OUTPUTS = [
    ("BATKIT_REPORT", lambda p: ([program("velk"), "/ask", "Go?"], dict(VIRTUAL, BATKIT_KEYS="y", BATKIT_REPORT=p)),
     125),
    ("BATKIT_SOUND=wav:", lambda p: ([program("fenk"), "/splt"], dict(VIRTUAL, BATKIT_SOUND="wav:" + p)), 125),
    ("BATKIT_ENVFILE", lambda p: ([program("velk"), "/npt", "Name"],
                                  dict(VIRTUAL, BATKIT_KEYS="ab<enter>", BATKIT_ENVFILE=p)), 125),
    ("BATKIT_PRN", lambda p: ([program("skeldon"), "/prtsc"], dict(VIRTUAL, BATKIT_PRN=p)), None),
    ("BATKIT_KEYCODES", lambda p: ([program("velk"), "/ask", "Go?"], {"BATKIT_KEYS": "y", "BATKIT_KEYCODES": p}),
     None),
    ("BATKIT_SCREEN", lambda p: ([program("velk"), "/ask", "Go?"], dict(VIRTUAL, BATKIT_KEYS="y", BATKIT_SCREEN=p)),
     None),
    ("BATKIT_RECORD", lambda p: ([program("velk"), "/ask", "Go?"], dict(VIRTUAL, BATKIT_KEYS="y", BATKIT_RECORD=p)),
     None),
    ("batkit png OUTPUT", None, 1),
]


class Outputs(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="batkit-outputs-")
        self.screen = os.path.join(self.dir, "screen.bin")
        with open(self.screen, "wb") as f:
            f.write(b"A\x1e" * 2000)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def command(self, make, path):
        if make is None:
            return [program("batkit"), "png", self.screen, path], {}
        return make(path)

    def test_a_fifo_nobody_reads_is_refused_at_once(self):
        for name, make, refused_status in OUTPUTS:
            with self.subTest(output=name):
                fifo = os.path.join(tempfile.mkdtemp(dir=self.dir), "fifo")
                os.mkfifo(fifo)
                args, env = self.command(make, fifo)
                status, err = run(args, env)
                # Files batkit keeps for itself take regular files only.
                self.assertTrue("no program is reading the FIFO" in err or "not a regular file" in err, err)
                if refused_status is not None:
                    self.assertEqual(status, refused_status, err)
                self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode), "the FIFO was replaced")

    def test_a_planted_link_is_neither_followed_nor_replaced(self):
        for name, make, refused_status in OUTPUTS:
            with self.subTest(output=name):
                case = tempfile.mkdtemp(dir=self.dir)
                target = os.path.join(case, "target")
                link = os.path.join(case, "link")
                with open(target, "w") as f:
                    f.write("keep")
                os.symlink(target, link)
                args, env = self.command(make, link)
                status, err = run(args, env)
                self.assertTrue("symbolic link" in err or "not a regular file" in err, err)
                if refused_status is not None:
                    self.assertEqual(status, refused_status, err)
                self.assertTrue(os.path.islink(link))
                with open(target) as f:
                    self.assertEqual(f.read(), "keep")

    def test_a_regular_file_is_replaced_whole_and_keeps_its_mode(self):
        out = os.path.join(self.dir, "out.png")
        with open(out, "w") as f:
            f.write("old")
        os.chmod(out, 0o640)
        self.assertEqual(run([program("batkit"), "png", self.screen, out])[0], 0)
        with open(out, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertEqual(stat.S_IMODE(os.stat(out).st_mode), 0o640)
        self.assertEqual(sorted(os.listdir(self.dir)), ["out.png", "screen.bin"], "no temporary file is left")

    def test_png_to_a_fifo_with_a_reader_writes_in_place(self):
        fifo = os.path.join(self.dir, "fifo")
        os.mkfifo(fifo)
        received = []

        def read_all():
            with open(fifo, "rb") as f:
                received.append(f.read())

        reader = threading.Thread(target=read_all)
        reader.start()
        while not received:
            status, err = run([program("batkit"), "png", self.screen, fifo])
            if "no program is reading" not in err:
                break  # the reader was not there yet: try again
        reader.join(TIMEOUT)
        self.assertEqual(status, 0, err)
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.assertTrue(received and received[0].startswith(b"\x89PNG\r\n\x1a\n"))

    def test_a_full_device_is_written_in_place_and_the_loss_reported(self):
        for name, make, status_expected in (
                ("batkit png", None, 1),
                ("wav:", lambda p: ([program("fenk"), "/splt"], dict(VIRTUAL, BATKIT_SOUND="wav:" + p)), 125),
                ("BATKIT_REPORT", OUTPUTS[0][1], 125)):
            with self.subTest(output=name):
                args, env = self.command(make, "/dev/full")
                status, err = run(args, env)
                self.assertEqual(status, status_expected, err)
                self.assertIn("No space left on device", err)
                self.assertTrue(stat.S_ISCHR(os.lstat("/dev/full").st_mode))

    def test_png_refuses_an_input_too_large_before_reading_it(self):
        big = os.path.join(self.dir, "big")
        with open(big, "wb") as f:
            f.truncate(65 << 20)  # sparse: nothing to read, only its size
        for source in (big, "/dev/zero"):
            with self.subTest(source=source):
                status, err = run([program("batkit"), "png", source, os.path.join(self.dir, "x.png")])
                self.assertEqual(status, 1)
                self.assertTrue("too large" in err or "a device" in err, err)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "x.png")))

    @unittest.skipUnless(os.geteuid() == 0, "needs a file of another user")
    def test_a_hand_off_file_of_another_user_is_refused(self):
        handoff = os.path.join(self.dir, "env")
        with open(handoff, "w") as f:
            f.write("# theirs\n")
        os.chown(handoff, 65534, 65534)
        status, err = run([program("velk"), "/npt", "Name"],
                          dict(VIRTUAL, BATKIT_KEYS="ab<enter>", BATKIT_ENVFILE=handoff))
        self.assertEqual(status, 125)
        self.assertIn("belongs to another user", err)
        with open(handoff) as f:
            self.assertEqual(f.read(), "# theirs\n")

    def test_a_path_with_control_characters_is_quoted_in_messages(self):
        path = os.path.join(self.dir, "a\x1b[31mb\x07")
        os.mkfifo(path)
        status, err = run([program("velk"), "/ask", "Go?"], dict(VIRTUAL, BATKIT_KEYS="y", BATKIT_REPORT=path))
        self.assertEqual(status, 125)
        self.assertNotIn("\x1b", err)
        self.assertNotIn("\x07", err)
        self.assertIn('a\\e[31mb\\a"', err)


# Programs that write an answer on standard output, with what makes them do it.
ANSWERS = [
    ("velk /npt", [program("velk"), "/npt", "Name"], b"Bob\n", 125),
    ("garnovel /pth", [program("garnovel"), "/pth"], b"", 125),
    ("batkit --help", [program("batkit"), "--help"], b"", 1),
    ("batkit --version", [program("batkit"), "--version"], b"", 1),
    ("batkit png -", [program("batkit"), "png", "SCREEN", "-"], b"", 1),
] + [("%s %s" % (name, option), [program(name), option], b"", 125)
     for name in ("velk", "torquine", "skeldon", "murlo", "fenk", "garnovel", "pellivan")
     for option in ("--help", "--version")]


class Answers(unittest.TestCase):
    def test_an_answer_that_cannot_be_written_fails_and_says_why(self):
        screen = tempfile.NamedTemporaryFile(suffix=".bin")
        screen.write(b"A\x1e" * 2000)
        screen.flush()
        for name, args, keys, failed in ANSWERS:
            args = [screen.name if a == "SCREEN" else a for a in args]
            for where, reason in (("/dev/full", "No space left on device"), ("closed", "Bad file descriptor"),
                                  ("pipe", "Broken pipe")):
                if where == "pipe" and name not in ("velk /npt", "garnovel /pth"):
                    continue  # only a run with the machine keeps the terminal to restore
                with self.subTest(program=name, stdout=where):
                    with tempfile.TemporaryFile() as stdin:
                        stdin.write(keys)
                        stdin.seek(0)
                        if where == "pipe":
                            # A reader that has gone: the run must not die of SIGPIPE.
                            read_end, write_end = os.pipe()
                            os.close(read_end)
                            status, err = run(args, stdin=stdin, stdout=write_end, setsid=True)
                            os.close(write_end)
                        elif where == "closed":
                            # The shell's >&-: the program starts with descriptor 1 closed.
                            command = ["sh", "-c", 'exec "$@" >&-', "sh"] + args
                            status, err = run(command, stdin=stdin, setsid=True)
                        else:
                            with open(where, "wb") as out:
                                status, err = run(args, stdin=stdin, stdout=out, setsid=True)
                    self.assertEqual(status, failed, err)
                    self.assertIn("standard output: " + reason, err)
        screen.close()

    def test_the_answer_still_arrives_on_a_pipe(self):
        result = subprocess.run([program("velk"), "/npt", "Name"], input=b"Bob\n", capture_output=True,
                                timeout=TIMEOUT, start_new_session=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.strip().upper(), b"BOB")


def main():
    if "--unprivileged" in sys.argv:
        sys.argv.remove("--unprivileged")
        if os.geteuid() == 0:
            setpriv = shutil.which("setpriv")
            if not setpriv:
                print("setpriv is missing: skipped")
                sys.exit(77)
            os.execv(setpriv, [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", sys.executable,
                               os.path.abspath(__file__)] + sys.argv[1:])
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
