/*
 * Plugs closed descriptors 0 to 2 with /dev/null, and writes answers to descriptor 1 past stdio's
 * buffer.
 */
#include "platform/host/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/host/message_text.h"
#include "platform/host/output_file.h"

void standard_streams_reserve() {
    // Counts upwards because open takes the lowest free number: with 0 in use, a closed 1 gets 1
    // itself.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

bool standard_output_write(const char* name, const std::string& text) {
    std::string problem;
    // Text still buffered by stdio must leave first, or the direct write below would overtake it.
    std::fflush(stdout);
    if (output_fd_put(STDOUT_FILENO, text.data(), text.size(), &problem)) return true;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", message_quote(name).c_str(), problem.c_str());
    return false;
}
