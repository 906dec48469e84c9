// Writing a whole buffer to a file descriptor, across short writes and
// interrupted calls. Async-signal-safe, so the crash path may use it.
#pragma once

#include <cstddef>

bool fd_write_all(int fd, const void* data, std::size_t length);
