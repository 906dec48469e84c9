#include "host_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/host/host_signals.h"
#include "kit/host/inner_screen.h"
#include "kit/host/input_path.h"
#include "kit/host/mode_pass.h"
#include "kit/host/outer_terminal.h"
#include "kit/host/pty_child.h"
#include "kit/host/readback_server.h"
#include "kit/png_command.h"
#include "platform/automation/recording.h"

extern char** environ;

namespace kit {
namespace {

// Frames while output streams: at most one per 16 ms. Output that comes in
// small pieces (a key's echo, a prompt) shows as soon as the terminal has
// nothing more waiting.
constexpr int64_t kFrameMs = 16;
constexpr std::size_t kSmallOutput = 1024;
constexpr std::size_t kReadChunk = 65536;
// Bytes read per wake before the other sources get a turn.
constexpr std::size_t kReadPerWake = 1 << 20;
// Bytes read to answer a question or at the end, at most: a program that
// never stops writing must not keep the host from answering or ending.
constexpr std::size_t kDrainLimit = 64u << 20;
// How long a hung-up script is given to end.
constexpr int kHangUpWaitMs = 2000;

// The terminal type inside: what libvterm interprets.
constexpr const char* kInnerTerm = "xterm-256color";
// Variables that describe the outer terminal, or other read-back sources,
// and are wrong inside.
constexpr const char* kOuterOnly[] = {"TERM", "COLORTERM", "TMUX", "TMUX_PANE", "LINES", "COLUMNS",
                                      "BATKIT_RECORD", kHostVariable};

int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> inner_environment(const std::string& socket_path) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool outer_only = false;
        for (const char* drop : kOuterOnly) outer_only |= name == drop;
        if (!outer_only) env.push_back(entry);
    }
    env.push_back(std::string("TERM=") + kInnerTerm);
    if (!socket_path.empty()) env.push_back(std::string(kHostVariable) + "=" + socket_path);
    return env;
}

// What runs: the shell, or the script (a bare name that is a file here is
// that file, as `sh name` would take it; else a command in PATH).
std::vector<std::string> program_argv(const HostOptions& options) {
    std::vector<std::string> argv = options.argv;
    if (options.shell && argv.empty()) {
        const char* shell = std::getenv("SHELL");
        argv.push_back(shell && *shell ? shell : "/bin/sh");
    }
    struct stat st{};
    if (!options.shell && argv[0].find('/') == std::string::npos && ::stat(argv[0].c_str(), &st) == 0)
        argv[0] = "./" + argv[0];
    return argv;
}

struct Host {
    PtyChild child;
    InnerScreen* inner = nullptr;
    OuterTerminal outer;
    InputPath input;
    ModePass modes;
    ReadbackServer server;
    std::string extra;          // mode changes and bells for the next frame
    bool dirty = true;
    int64_t last_frame_ms = 0;
    std::size_t bytes_since_frame = 0;
    bool drained = false;       // the last read found the inner terminal empty
    bool inner_closed = false;  // no process has the inner terminal open now
    bool child_ended = false;
    int wait_status = 0;
    int hang_up_signal = 0;     // the host was asked to end (or lost its terminal)
};

HostScreen screen_of(Host& host) {
    HostScreen screen;
    inner_screen_read(host.inner, &screen);
    screen.tty_device = host.child.device;
    return screen;
}

// Reads what the inner terminal has (up to limit bytes); false once no
// process has it open and it is empty.
bool inner_read(Host& host, std::size_t limit) {
    static char buffer[kReadChunk];
    std::size_t total = 0;
    while (host.child.master >= 0 && !host.inner_closed && total < limit) {
        ssize_t n = ::read(host.child.master, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            host.drained = true;
            return true;
        }
        if (n <= 0) {
            host.inner_closed = true;  // until a process opens it again: not polled
            return false;
        }
        std::string replies;
        mode_pass_scan(&host.modes, buffer, static_cast<std::size_t>(n), &host.extra);
        inner_screen_write(host.inner, buffer, static_cast<std::size_t>(n), &replies);
        if (!replies.empty()) input_path_add(&host.input, replies);
        for (int bells = inner_screen_take_bells(host.inner); bells > 0; --bells) host.extra += '\a';
        host.dirty = true;
        host.drained = false;
        host.bytes_since_frame += static_cast<std::size_t>(n);
        total += static_cast<std::size_t>(n);
    }
    return true;
}

void present(Host& host) {
    if (!host.dirty && host.extra.empty()) return;
    outer_present(&host.outer, screen_of(host), host.extra);
    host.extra.clear();
    host.dirty = false;
    host.bytes_since_frame = 0;
    host.last_frame_ms = now_ms();
}

std::string modes_reset(Host& host) {
    std::string bytes;
    mode_pass_reset(&host.modes, &bytes);
    return bytes;
}

// The script stopped (Ctrl+Z with no job control inside) or the host was
// told to stop: the host stops too, and on fg draws again and lets the
// script go on.
void suspend(Host& host) {
    HostScreen screen = screen_of(host);
    ModePass kept = host.modes;
    outer_leave(&host.outer, screen, modes_reset(host));
    host.modes = kept;
    host_signals_stop_self();
    std::string restore;
    mode_pass_restore(&host.modes, &restore);
    outer_return(&host.outer, screen, restore);
    pid_t group = host.child.master >= 0 ? ::tcgetpgrp(host.child.master) : -1;
    if (group > 0) ::kill(-group, SIGCONT);
    ::kill(host.child.pid, SIGCONT);
}

// Keys to the inner terminal; a Ctrl+Z that would be lost there stops the
// script and the host together, as it stops a script run in the shell.
void keys_pass(Host& host) {
    std::size_t at = input_path_lost_suspend(host.input, host.child.master, host.child.pid);
    if (at != std::string::npos) {
        std::string rest = host.input.waiting.substr(at + 1);
        host.input.waiting.resize(at);
        input_path_flush(&host.input, host.child.master);
        ::kill(-host.child.pid, SIGSTOP);
        present(host);
        suspend(host);
        input_path_add(&host.input, rest);
    }
    input_path_flush(&host.input, host.child.master);
}

void child_check(Host& host) {
    int status = 0;
    pid_t pid;
    while ((pid = ::waitpid(host.child.pid, &status, WNOHANG | WUNTRACED)) < 0 && errno == EINTR) {
    }
    if (pid != host.child.pid) return;
    if (WIFSTOPPED(status)) {
        present(host);
        suspend(host);
        return;
    }
    host.child_ended = true;
    host.wait_status = status;
}

void signals_act(Host& host, unsigned long seen) {
    if (seen & (1ul << SIGCHLD)) child_check(host);
    if (seen & (1ul << SIGWINCH)) outer_resized(&host.outer, screen_of(host));
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        if (seen & (1ul << sig)) host.hang_up_signal = sig;
    if ((seen & (1ul << SIGTSTP)) && !host.hang_up_signal) {
        present(host);
        suspend(host);
    }
}

// One turn of the loop: wait for any source, act on what came.
void host_turn(Host& host, int signal_fd) {
    std::vector<pollfd> fds;
    fds.push_back({signal_fd, POLLIN, 0});
    short inner_events = static_cast<short>(POLLIN | (input_path_waiting(host.input) ? POLLOUT : 0));
    fds.push_back({host.inner_closed ? -1 : host.child.master, inner_events, 0});
    fds.push_back({host.outer.fd, POLLIN, 0});
    fds.push_back({host.server.listen_fd, POLLIN, 0});
    for (const ReadbackClient& client : host.server.clients) fds.push_back({client.fd, POLLIN, 0});
    int timeout = -1;
    if (host.dirty || !host.extra.empty())
        timeout = static_cast<int>(std::max<int64_t>(0, host.last_frame_ms + kFrameMs - now_ms()));
    int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0 && errno != EINTR) return;
    signals_act(host, host_signals_take());
    // A script that closed the terminal (exec >/dev/null) still runs: the
    // terminal stays open for it, and the host waits for its end.
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) inner_read(host, kReadPerWake);
    if (host.child.master >= 0 && (fds[1].revents & POLLOUT)) input_path_flush(&host.input, host.child.master);
    if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (!input_path_read(&host.input, host.outer.fd)) {
            host.hang_up_signal = SIGHUP;  // the outer terminal was closed
            host.outer.fd = -1;
        } else if (host.child.master >= 0) {
            keys_pass(host);
        }
    }
    if (fds[3].revents & POLLIN) readback_server_accept(&host.server);
    for (std::size_t i = host.server.clients.size(); i-- > 0;)
        if (4 + i < fds.size() && fds[4 + i].fd == host.server.clients[i].fd && (fds[4 + i].revents != 0))
            readback_server_serve(&host.server, i, [&host] {
                inner_read(host, kDrainLimit);
                return screen_of(host);
            });
    bool small = host.drained && host.bytes_since_frame <= kSmallOutput;
    if (small || now_ms() - host.last_frame_ms >= kFrameMs) present(host);
}

// The script is to end: hang up its terminal and give it a moment.
void hang_up(Host& host) {
    pty_child_hang_up(&host.child);
    ::kill(-host.child.pid, SIGHUP);
    int64_t deadline = now_ms() + kHangUpWaitMs;
    while (!host.child_ended && now_ms() < deadline) {
        child_check(host);
        if (!host.child_ended) ::usleep(10000);
    }
}

void png_write(const std::string& path, const HostScreen& screen) {
    ScreenState state;
    std::memcpy(state.cells, screen.cells, sizeof state.cells);
    state.row = screen.cursor_row, state.col = screen.cursor_col;
    state.start = screen.cursor_start, state.end = screen.cursor_end;
    state.blink = screen.blink;
    png_command_write_screen(state, path);
}

}  // namespace

int host_run(const HostOptions& options) {
    const char* command = options.shell ? "shell" : "run";
    Host host;
    int signal_fd = host_signals_install();
    std::string error;
    if (!readback_server_open(&host.server, &error))
        std::fprintf(stderr, "batkit %s: %s; programs inside cannot read the screen back\n", command, error.c_str());
    PtyStart start = pty_child_start(program_argv(options), inner_environment(host.server.path), &host.child);
    if (start.status != 0) {
        readback_server_close(&host.server);
        std::fprintf(stderr, "batkit %s: %s\n", command, start.error.c_str());
        return start.status;
    }
    // --record, or BATKIT_RECORD as every program of the kit reads it: the
    // host records the whole session, and the programs inside do not.
    if (!options.record.empty()) ::setenv("BATKIT_RECORD", options.record.c_str(), 1);
    recording_start(RecordClock::kReal);
    host.inner = inner_screen_new();
    outer_open(&host.outer);
    outer_begin(&host.outer, screen_of(host));
    host.last_frame_ms = now_ms();
    while (!host.child_ended && !host.hang_up_signal) host_turn(host, signal_fd);
    if (host.hang_up_signal) hang_up(host);
    else inner_read(host, kDrainLimit);  // what was written just before the end
    present(host);
    HostScreen final_screen = screen_of(host);
    outer_leave(&host.outer, final_screen, modes_reset(host));
    readback_server_close(&host.server);
    pty_child_hang_up(&host.child);
    recording_finish();
    if (!options.png.empty()) png_write(options.png, final_screen);
    inner_screen_free(host.inner);
    if (host.hang_up_signal) return 128 + host.hang_up_signal;
    return pty_child_status(host.wait_status);
}

}  // namespace kit
