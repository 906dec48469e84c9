// The signals the host acts on, through a self-pipe its poll() loop
// watches: the child changed state (SIGCHLD), the outer terminal changed
// size (SIGWINCH), the host is asked to end (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) or to stop (SIGTSTP).
#pragma once

// Installs the handlers; the pipe's read end is returned (non-blocking).
int host_signals_install();

// The signals that came since the last call, one bit per signal number.
unsigned long host_signals_take();

// Stops the host as a shell's Ctrl+Z would (default SIGTSTP action) and
// returns once it is continued. False, without stopping, when the host
// was started with SIGTSTP ignored (no job control above it).
bool host_signals_stop_self();
