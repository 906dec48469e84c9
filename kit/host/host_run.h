// batkit run and batkit shell: the console host. It starts the script or
// shell on an 80 x 25 pseudo-terminal (pty_child), interprets all its
// output into PC video memory (inner_screen), shows that screen on the
// user's terminal (outer_terminal), passes keys and modes through
// (input_path, mode_pass) and answers read-back questions from the
// programs inside (readback_server), until the script ends.
#pragma once

#include "kit/command_line.h"

namespace kit {

// The exit status: the script's, 128 + N for a signal, 126/127 when it
// cannot be started, 1 for the host's own failures.
int host_run(const HostOptions& options);

}  // namespace kit
