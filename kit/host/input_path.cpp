#include "input_path.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Keys a user can type ahead of a busy program; more would be a paste
// into a program that never reads.
constexpr std::size_t kMostWaiting = 1 << 20;

}  // namespace

bool input_path_read(InputPath* input, int outer_fd) {
    char buffer[4096];
    ssize_t n = ::read(outer_fd, buffer, sizeof buffer);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    if (input->waiting.size() < kMostWaiting) input->waiting.append(buffer, static_cast<std::size_t>(n));
    return true;
}

void input_path_add(InputPath* input, const std::string& bytes) { input->waiting += bytes; }

void input_path_flush(InputPath* input, int master_fd) {
    while (!input->waiting.empty()) {
        ssize_t n = ::write(master_fd, input->waiting.data(), input->waiting.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        input->waiting.erase(0, static_cast<std::size_t>(n));
    }
}

std::size_t input_path_lost_suspend(const InputPath& input, int master_fd, int script_group) {
    termios modes{};
    // On the master side both calls answer for the inner terminal.
    if (master_fd < 0 || ::tcgetpgrp(master_fd) != script_group || ::tcgetattr(master_fd, &modes) != 0 ||
        !(modes.c_lflag & ISIG) || modes.c_cc[VSUSP] == _POSIX_VDISABLE)
        return std::string::npos;
    return input.waiting.find(static_cast<char>(modes.c_cc[VSUSP]));
}
