// The inner terminal's state: every byte the script writes, interpreted by
// libvterm as an 80 x 25 terminal, and read out as PC video memory (code
// page 437 characters, PC attributes, cursor position and shape) through
// the read-back mapping of platform/terminal/readback.h.
//
// The blink mode follows what the pen asks for: a bright background makes
// it bright backgrounds, blinking text makes it blink; the last one written
// wins (a batkit program in one mode sends only that one).
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal/readback_host.h"

struct InnerScreen;

InnerScreen* inner_screen_new();
void inner_screen_free(InnerScreen* inner);

// Interprets the bytes; answers to queries the program made (cursor
// position, device attributes) are added to *replies, for the pty.
void inner_screen_write(InnerScreen* inner, const char* bytes, std::size_t size, std::string* replies);

// Bells rung since the last call.
int inner_screen_take_bells(InnerScreen* inner);

// The screen as the PC holds it (tty_device left 0).
void inner_screen_read(InnerScreen* inner, HostScreen* out);
