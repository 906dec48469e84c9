// Lock states from the Linux console's keyboard flags (KDGKBLED), read on
// the terminal the run draws on. The ioctl fails on anything that is not a
// virtual console (a pseudo-terminal of an emulator, tmux, ssh), and then
// the locks are off.
#include "platform/terminal/console_locks.h"

#include <sys/ioctl.h>

#if defined(__linux__)
#include <linux/kd.h>
#endif

uint8_t console_lock_state(int tty_fd) {
#if defined(__linux__)
    char flags = 0;
    if (tty_fd < 0 || ::ioctl(tty_fd, KDGKBLED, &flags) != 0) return 0;
    uint8_t state = 0;
    if (flags & K_SCROLLLOCK) state |= 0x10;
    if (flags & K_NUMLOCK) state |= 0x20;
    if (flags & K_CAPSLOCK) state |= 0x40;
    return state;
#else
    (void)tty_fd;
    return 0;
#endif
}
