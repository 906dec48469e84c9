// DOS file handles over host file descriptors: read-only access to regular
// files named by DOS or host paths through the drive map.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/drive_map.h"
#include "platform/machine.h"

int dos_file_open(const char* path) {
    DrivePath resolved;
    if (!drive_map_resolve(machine_text_to_host(path), &resolved)) return -1;
    // O_NONBLOCK so that a FIFO or device named by mistake cannot hold the
    // program up; anything but a regular file is refused before reading.
    int fd = open(drive_map_usable_path(resolved.host).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

long dos_file_read(int handle, void* buffer, std::size_t bytes) {
    for (;;) {
        ssize_t got = read(handle, buffer, bytes);
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
}

bool dos_file_seek(int handle, uint64_t offset) {
    return lseek(handle, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

uint64_t dos_file_size(int handle) {
    struct stat info {};
    return fstat(handle, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

void dos_file_close(int handle) {
    if (handle >= 0) close(handle);
}
