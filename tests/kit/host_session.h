// Test support for the console host: build/bin/batkit run on a plain
// pseudo-terminal of any size (no tmux), keys sent as bytes, and what that
// outer terminal received replayed through libvterm.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/vterm_screen.h"

inline std::string vt_utf8(char32_t c) {
    std::string out;
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3F));
    else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A row's text as shown, trailing blanks removed.
inline std::string vt_row(const VtScreen& vt, int row, int cols = 80) {
    std::string text;
    for (int col = 0; col < cols; ++col) text += vt_utf8(vt.cell(row, col).ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class HostSession {
public:
    // Runs `batkit ARGS` in dir on a terminal of rows x cols, the build's
    // programs first in PATH.
    HostSession(const std::vector<std::string>& args, const std::string& dir, int rows = 25, int cols = 80,
                const std::vector<std::string>& env = {})
        : rows_(rows), cols_(cols) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::grantpt(master_);
        ::unlockpt(master_);
        std::string slave_name = ::ptsname(master_);
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows), size.ws_col = static_cast<unsigned short>(cols);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            int slave = ::open(slave_name.c_str(), O_RDWR);
            ::ioctl(slave, TIOCSCTTY, 0);
            ::ioctl(slave, TIOCSWINSZ, &size);
            for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
            if (::chdir(dir.c_str()) != 0) ::_exit(125);
            for (const char* name : {"TMUX", "TMUX_PANE", "BATKIT_HOST", "COLORTERM", "BATKIT_RECORD", "BATKIT_COLORS"})
                ::unsetenv(name);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("PATH", (std::string(BATKIT_BIN_DIR) + ":" + std::getenv("PATH")).c_str(), 1);
            for (const std::string& assignment : env) ::putenv(::strdup(assignment.c_str()));
            std::string path = std::string(BATKIT_BIN_DIR) + "/batkit";
            std::vector<char*> argv{const_cast<char*>(path.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(path.c_str(), argv.data());
            ::_exit(126);
        }
    }
    ~HostSession() {
        if (!done_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }

    const std::string& output() const { return output_; }

    void send(const std::string& keys) { (void)!::write(master_, keys.data(), keys.size()); }

    // The outer terminal as it stands: everything received replayed, over
    // a screen first filled with `before` in every cell where given.
    std::unique_ptr<VtScreen> screen(char before = 0) const {
        auto vt = std::make_unique<VtScreen>(rows_, cols_);
        if (before) {
            std::string fill = "\x1b[H";
            for (int row = 0; row < rows_; ++row) fill += "\x1b[" + std::to_string(row + 1) + "H" + std::string(cols_, before);
            fill += "\x1b[H";
            vt->write(fill);
        }
        vt->write(output_);
        return vt;
    }

    // Reads until some row of the outer screen holds text; false on timeout.
    bool wait_text(const std::string& text, int timeout_ms = 10000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            auto vt = screen();
            for (int row = 0; row < rows_; ++row)
                if (vt_row(*vt, row, cols_).find(text) != std::string::npos) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            read_some(100);
        }
    }

    // Reads until the host ends; its exit status (128 + N for a signal), -1 on timeout.
    int finish(int timeout_ms = 20000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            read_some(50);
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                while (read_some(50)) {
                }
                done_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }

    pid_t pid() const { return pid_; }

    // The outer terminal changes size (the host gets SIGWINCH from it).
    void resize(int rows, int cols) {
        rows_ = rows, cols_ = cols;
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows), size.ws_col = static_cast<unsigned short>(cols);
        ::ioctl(master_, TIOCSWINSZ, &size);
    }

    // The outer terminal goes away (its window closed); the host's status,
    // -1 when it did not end in time.
    int close_terminal(int timeout_ms = 10000) {
        ::close(master_);
        master_ = -1;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                done_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(20000);
        }
        return -1;
    }

private:
    // False when nothing came in the time (or the terminal is gone).
    bool read_some(int timeout_ms) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) <= 0) return false;
        char buffer[65536];
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int rows_, cols_;
    int master_ = -1;
    pid_t pid_ = -1;
    bool done_ = false;
    std::string output_;
};
