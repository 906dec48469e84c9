// The inner side of the host: a new pseudo-terminal of 80 x 25 and the
// script or shell running on it, in a session of its own with that
// terminal as its controlling terminal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct PtyChild {
    int master = -1;          // non-blocking, close-on-exec
    pid_t pid = -1;
    unsigned long device = 0;  // the terminal's device number (st_rdev)
};

// How the program failed to start: 126 cannot be run (not executable, a
// directory), 127 not found; 0 when it started. *error says why.
struct PtyStart {
    int status = 0;
    std::string error;
};

// Opens the terminal and starts argv[0] (searched in PATH when it has no
// slash) with env as its whole environment. A file without a #! line runs
// under /bin/sh, as execvp does.
PtyStart pty_child_start(const std::vector<std::string>& argv, const std::vector<std::string>& env, PtyChild* child);

// The status of a program that ended: its exit status, 128 + N when
// signal N ended it.
int pty_child_status(int wait_status);

// Hangs up the terminal (closing the master side: the session gets SIGHUP).
void pty_child_hang_up(PtyChild* child);
