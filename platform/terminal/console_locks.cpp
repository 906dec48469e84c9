// Lock states from the Linux console's keyboard flags (KDGKBLED), read on
// the controlling terminal. The ioctl fails on anything that is not a
// virtual console (a pseudo-terminal of an emulator, tmux, ssh), and then
// the locks are off.
#include "platform/terminal/console_locks.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/kd.h>
#endif

uint8_t console_lock_state() {
#if defined(__linux__)
    int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    char flags = 0;
    int ok = ::ioctl(fd, KDGKBLED, &flags);
    ::close(fd);
    if (ok != 0) return 0;
    uint8_t state = 0;
    if (flags & K_SCROLLLOCK) state |= 0x10;
    if (flags & K_NUMLOCK) state |= 0x20;
    if (flags & K_CAPSLOCK) state |= 0x40;
    return state;
#else
    return 0;
#endif
}
