#!/bin/sh
# Bytes a whole run sends to the terminal: a velk message from start to
# exit (a key ends it) and each fenk effect from a screen of text (fenk /vt
# also as inside xterm, where columns scroll within margins), on a pseudo-terminal of
# 80 x 25 with TERM=xterm-256color and a private screen-state directory.
#
# Usage: scripts/bench-bytes.sh [TERM]   (default xterm-256color)
# Runs build/bin/velk and build/bin/fenk (or those in $BATKIT_BIN_DIR).
set -eu

term=${1:-xterm-256color}
bin=${BATKIT_BIN_DIR:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$bin" "$term" "$work" <<'PY'
import fcntl, os, pty, select, struct, sys, termios

bin_dir, term, work = sys.argv[1], sys.argv[2], sys.argv[3]

# A screen of text in two colours, for the effects to move about.
pattern = bytearray()
for row in range(25):
    for col in range(80):
        pattern += bytes([33 + (row * 7 + col) % 94, 0x1F if row % 2 else 0x4E])
pattern += b"BKS\x01" + bytes([24, 0, 6, 7, 3, 1, 0, 0])

def run(args, key_after=None, screen=None, extra_env={}):
    """All bytes the program sends until it exits."""
    path = os.path.join(work, "screen.bks")
    if screen is not None:
        with open(path, "wb") as f:
            f.write(screen)
    pid, fd = pty.fork()
    if pid == 0:
        env = {"TERM": term, "HOME": work, "XDG_RUNTIME_DIR": work, "PATH": "/usr/bin:/bin", **extra_env}
        if screen is not None:
            env["BATKIT_SCREEN"] = path
        os.execve(args[0], args, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    data, sent = b"", False
    while True:
        ready, _, _ = select.select([fd], [], [], 10)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        if key_after and not sent and key_after in data:
            os.write(fd, b"x")
            sent = True
    os.waitpid(pid, 0)
    os.close(fd)
    return len(data)

velk = os.path.join(bin_dir, "velk")
fenk = os.path.join(bin_dir, "fenk")
print("%-28s %8d bytes" % ("velk message, whole run",
      run([velk, "Backup finished", "All 1,024 files were copied", "to the second disk."], b"To Continue")))
for effect in ["/c", "/hz", "/vt", "/in", "/out", "/wd", "/wu", "/wl", "/wr"]:
    print("%-28s %8d bytes" % ("fenk " + effect, run([fenk, effect], screen=pattern)))
# Inside xterm itself (XTERM_VERSION set) columns are scrolled within left and right margins.
print("%-28s %8d bytes" % ("fenk /vt inside xterm", run([fenk, "/vt"], screen=pattern,
                                                          extra_env={"XTERM_VERSION": "XTerm(379)"})))
print("%-28s %8d bytes" % ("fenk /prt +31 5 5 10 20", run([fenk, "/prt", "+31", "5", "5", "10", "20"])))
PY
