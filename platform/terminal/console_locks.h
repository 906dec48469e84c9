// The lock lights as the system tells them: on a Linux virtual console the
// kernel keeps the keyboard's Caps, Num and Scroll Lock state; terminal
// emulators and remote logins tell nothing, and the locks read off there.
#pragma once

#include <cstdint>

// The locks as BIOS shift-state bits (0x10 Scroll, 0x20 Num, 0x40 Caps),
// 0 where the terminal open on tty_fd (-1: none) cannot tell them.
uint8_t console_lock_state(int tty_fd);
