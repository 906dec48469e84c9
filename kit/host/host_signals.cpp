/*
 * Turns signals into bytes in a non-blocking pipe, so that a poll loop can act on them outside the
 * handler. on_signal writes the signal's number and host_signals_take empties the pipe into a bit
 * mask. host_signals_install has to run first, because it makes the pipe.
 */
#include "host_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kHandled[] = {SIGCHLD, SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP};
int pipe_fds[2] = {-1, -1};
bool tstp_ignored = false;

void on_signal(int sig) {
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(sig);
    // A full pipe makes the write fail instead of blocking the handler.
    ssize_t ignored = ::write(pipe_fds[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

void handler_set(int sig) {
    struct sigaction action{};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
}

}  // namespace

int host_signals_install() {
    if (pipe_fds[0] < 0 && ::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction old{};
    ::sigaction(SIGTSTP, nullptr, &old);
    // Has to be read before the loop below replaces the inherited action.
    tstp_ignored = old.sa_handler == SIG_IGN;
    for (int sig : kHandled) handler_set(sig);
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGTTOU, SIG_IGN);  // the outer modes are set and reset from a background job too
    return pipe_fds[0];
}

unsigned long host_signals_take() {
    unsigned long seen = 0;
    unsigned char bytes[64];
    ssize_t n;
    // Repeats of a signal since the last call merge into one bit.
    while ((n = ::read(pipe_fds[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            if (bytes[i] < 64) seen |= 1ul << bytes[i];
    return seen;
}

bool host_signals_stop_self() {
    if (tstp_ignored) return false;
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    ::raise(SIGTSTP);
    // Reached once the host is continued; SIG_DFL had replaced the handler.
    handler_set(SIGTSTP);
    return true;
}
