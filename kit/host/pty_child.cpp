/*
 * Starts a program on a new pseudo-terminal and reports whether it really began to run. The host
 * prepares the slave side (size, modes, device number) before the fork, so the program finds it
 * ready. A close-on-exec pipe joins the two processes: a failed exec sends its errno through it, a
 * successful one closes it, and pty_child_start waits for either. PtyChild is filled in only on
 * success.
 */
#include "pty_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRows = 25, kCols = 80;

// The reason a program cannot start, as the shell's statuses say it.
PtyStart start_failure(int error, const std::string& name) {
    PtyStart start;
    start.status = error == ENOENT || error == ENOTDIR ? 127 : 126;
    start.error = name + ": " + (error == ENOENT ? "no such file or command" : std::strerror(error));
    return start;
}

// Terminal modes of a fresh terminal, as a login gets them: cooked input
// with echo, Ctrl+C, Ctrl+Z and Ctrl+\ as signals, CR LF on output.
void modes_set(int fd) {
    // The flags are added to the modes already there; control characters and other settings stay
    // as they are.
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return;
    t.c_iflag |= ICRNL | IXON;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
    ::tcsetattr(fd, TCSANOW, &t);
}

// Never returns. setsid comes first because only a session leader can take the slave as its
// controlling terminal.
[[noreturn]] void child_exec(int slave, int error_pipe, const std::vector<std::string>& argv,
                             const std::vector<std::string>& env) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
    if (slave > 2) ::close(slave);
    // Signals the host ignores or catches come back to their defaults.
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGHUP, SIGTERM, SIGWINCH})
        ::signal(sig, SIG_DFL);
    // The signal mask survives exec, so signals blocked in the host would stay blocked in the
    // program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // These point into the strings of argv and env, and each list needs a null at its end. The
    // PATH searched is the host's own, not one given in env.
    std::vector<char*> args, vars;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    vars.push_back(nullptr);
    ::execvpe(args[0], args.data(), vars.data());
    // Saved at once, before another call can change errno.
    int error = errno;
    ssize_t ignored = ::write(error_pipe, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

PtyStart pty_child_start(const std::vector<std::string>& argv, const std::vector<std::string>& env, PtyChild* child) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        if (master >= 0) ::close(master);
        return start_failure(errno, "a pseudo-terminal");
    }
    const char* name = ::ptsname(master);
    int slave = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave < 0) {
        int error = errno;
        ::close(master);
        return start_failure(error, "a pseudo-terminal");
    }
    winsize size{};
    size.ws_row = kRows, size.ws_col = kCols;
    ::ioctl(slave, TIOCSWINSZ, &size);
    modes_set(slave);
    struct stat st{};
    ::fstat(slave, &st);
    int error_pipe[2];
    if (::pipe2(error_pipe, O_CLOEXEC) != 0) {
        int error = errno;
        ::close(slave), ::close(master);
        return start_failure(error, "a pipe");
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(master), ::close(error_pipe[0]);
        child_exec(slave, error_pipe[1], argv, env);
    }
    // The host's copy of the pipe's write end must be closed, or the read below would never see
    // the end of file that means success.
    int fork_error = errno;
    ::close(slave), ::close(error_pipe[1]);
    if (pid < 0) {
        ::close(error_pipe[0]), ::close(master);
        return start_failure(fork_error, argv[0]);
    }
    int exec_error = 0;
    ssize_t n;
    while ((n = ::read(error_pipe[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    ::close(error_pipe[0]);
    // A whole int means exec failed; the child is then reaped here so that no zombie is left. End
    // of file gives n == 0 and the start goes on.
    if (n == sizeof exec_error) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(master);
        return start_failure(exec_error, argv[0]);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    child->master = master;
    child->pid = pid;
    child->device = static_cast<unsigned long>(st.st_rdev);
    return {};
}

int pty_child_status(int wait_status) {
    // SIGINT, signal 2, gives 130 and exit(3) gives 3; a status that is neither, such as a stop,
    // gives 1.
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1;
}

void pty_child_hang_up(PtyChild* child) {
    if (child->master >= 0) ::close(child->master);
    // A second call then does nothing; pid is kept, so the child can still be waited for.
    child->master = -1;
}
