// Handlers touch only async-signal-safe calls (write, tcsetattr, raise,
// sigaction, sigprocmask) and data prepared beforehand in this file.
#include "platform/terminal/signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/frame_path.h"
#include "platform/host/fd_write.h"
#include "platform/host/output_file.h"
#include "platform/terminal/tty.h"

namespace {

int g_tty = -1;
termios g_saved{}, g_raw{};
bool g_have_modes = false;
int g_pipe[2] = {-1, -1};

volatile sig_atomic_t g_quit = 0;
volatile sig_atomic_t g_repaint = 0;

char g_restore[256];
volatile sig_atomic_t g_restore_length = 0;

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

void wake() {
    if (g_pipe[1] < 0) return;
    int saved_errno = errno;
    char byte = 1;
    ssize_t ignored = ::write(g_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved_errno;
}

// Gives the terminal back as the user had it.
void terminal_give_back() {
    if (g_tty < 0) return;
    if (g_restore_length > 0) fd_write_all(g_tty, g_restore, static_cast<std::size_t>(g_restore_length));
    if (g_have_modes) tty_restore(g_tty, g_saved);
}

void die_of(int sig) {
    terminal_give_back();
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

void on_quit(int sig) {
    // A second request while the first is still being handled: the run is
    // stuck somewhere, so leave at once. So does the first one that comes
    // while an output waits for its reader (a FIFO nobody drains): the run
    // would never come back to look at it.
    if (g_quit != 0 || output_file_writing()) die_of(sig);
    g_quit = sig;
    wake();
}

void on_crash(int sig) { die_of(sig); }

void on_stop(int) {
    int saved_errno = errno;
    // In a script, Ctrl+Z stops the script's shell too, and the user's shell
    // may take the terminal back before this handler is done with it; a
    // terminal call from the background would then stop the process with
    // SIGTTOU, and after fg the raise below would stop it a second time with
    // nobody left to continue it. SIGTTOU is ignored while giving back.
    struct sigaction ignore{}, ttou{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &ttou);
    terminal_give_back();
    sigaction(SIGTTOU, &ttou, nullptr);
    struct sigaction dfl{}, mine{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigaction(SIGTSTP, &mine, nullptr);
    errno = saved_errno;
}

void on_continue(int) {
    int saved_errno = errno;
    if (g_tty >= 0 && g_have_modes) tcsetattr(g_tty, TCSANOW, &g_raw);
    g_repaint = 1;
    wake();
    errno = saved_errno;
}

void on_resize(int) {
    g_repaint = 1;
    wake();
}

void handle(int sig, void (*handler)(int), int flags) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

// A stack of its own for the crash handler, so a stack overflow can still
// restore the terminal.
void alternate_stack() {
    static char stack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = stack;
    ss.ss_size = sizeof stack;
    sigaltstack(&ss, nullptr);
}

}  // namespace

void signals_install(int tty_fd, const termios* saved, const termios* raw) {
    g_tty = tty_fd;
    g_have_modes = saved && raw;
    if (saved) g_saved = *saved;
    if (raw) g_raw = *raw;
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
    alternate_stack();
    for (int sig : kQuitSignals) handle(sig, on_quit, SA_RESTART);
    // A reader that went away must not kill the run with the terminal raw:
    // the write fails (EPIPE) and the lost answer is reported instead.
    handle(SIGPIPE, SIG_IGN, 0);
    for (int sig : kCrashSignals) handle(sig, on_crash, SA_NODEFER | SA_ONSTACK);
    if (tty_fd >= 0) {
        handle(SIGTSTP, on_stop, SA_RESTART);
        handle(SIGCONT, on_continue, SA_RESTART);
        handle(SIGWINCH, on_resize, SA_RESTART);
    }
}

void signals_set_raw(const termios& raw) { g_raw = raw; }

void signals_set_modes(const termios& saved, const termios& raw) {
    g_saved = saved;
    g_raw = raw;
    g_have_modes = true;
}

void signals_uninstall() {
    for (int sig : kQuitSignals) handle(sig, SIG_DFL, 0);
    for (int sig : kCrashSignals) handle(sig, SIG_DFL, 0);
    for (int sig : kOtherSignals) handle(sig, SIG_DFL, 0);
    handle(SIGPIPE, SIG_DFL, 0);
}

BATKIT_FRAME_PATH void signals_set_restore_bytes(const char* bytes, std::size_t length) {
    if (length > sizeof g_restore) length = 0;
    g_restore_length = 0;
    std::memcpy(g_restore, bytes, length);
    g_restore_length = static_cast<sig_atomic_t>(length);
}

BATKIT_FRAME_PATH int signals_wake_fd() { return g_pipe[0]; }

void signals_drain() {
    char buffer[64];
    while (g_pipe[0] >= 0 && ::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

BATKIT_FRAME_PATH int signals_quit_pending() { return g_quit; }

BATKIT_FRAME_PATH bool signals_take_repaint() {
    if (!g_repaint) return false;
    g_repaint = 0;
    return true;
}
