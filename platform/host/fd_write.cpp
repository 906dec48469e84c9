/*
 * Repeats write on what is left of the buffer until nothing remains or a call fails.
 */
#include "platform/host/fd_write.h"

#include <cerrno>
#include <unistd.h>

#include "platform/frame_path.h"

BATKIT_FRAME_PATH bool fd_write_all(int fd, const void* data, std::size_t length) {
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN from a non-blocking descriptor also ends here, perhaps with part already written.
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}
