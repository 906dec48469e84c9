#include "input_path.h"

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
