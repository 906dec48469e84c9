// The controlling terminal: opening it, raw mode, size, writing.
#pragma once

#include <cstddef>
#include <termios.h>

// Opens /dev/tty (so redirected standard input and output do not matter);
// -1 when the process has no terminal.
int tty_open();

// Saves the terminal's modes in *saved and switches to the mode the
// machine needs; false when the modes cannot be read.
bool tty_raw(int fd, termios* saved, termios* raw);

// Puts exact saved modes back (async-signal-safe).
void tty_restore(int fd, const termios& saved);

// Size in cells; false when the terminal does not tell.
bool tty_size(int fd, int* rows, int* cols);

// Number of colours the terminal type has in terminfo (its "colors"); -1
// when the type is unknown.
int tty_colors(const char* term);
