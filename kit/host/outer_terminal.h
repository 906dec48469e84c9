// The outer side of the host: the user's terminal. The host's screen is
// its top-left 80 x 25 cells, drawn by batkit's renderer (only the cells
// that change). At the start the whole terminal is cleared once, so what
// was beside or below the PC screen does not linger; a terminal smaller
// than 80 x 25 shows a one-line notice instead until it is large enough.
//
// Every byte sent also goes to the recording (platform/recording.h) when
// one is being written.
#pragma once

#include <termios.h>

#include <string>

#include "platform/terminal/readback_host.h"
#include "platform/terminal/renderer.h"

struct OuterTerminal {
    int fd = -1;  // -1: no terminal (nothing is shown, the script still runs)
    termios saved{}, raw{};
    bool raw_on = false;
    Renderer renderer;
    bool fits = false;  // the terminal holds 80 x 25; else the notice is shown
    int rows = 0, cols = 0;
    std::string pending;  // bytes for the next flush
};

// Opens /dev/tty in raw mode with no signal keys (Ctrl+C and Ctrl+Z are
// bytes for the inner terminal).
void outer_open(OuterTerminal* outer);

// Clears the terminal and shows the screen (or the notice).
void outer_begin(OuterTerminal* outer, const HostScreen& screen);

// Brings the terminal up to the screen; extra (mode changes, bells) goes
// first, in the same write.
void outer_present(OuterTerminal* outer, const HostScreen& screen, const std::string& extra);

// The terminal changed size: the notice, or the screen redrawn in full.
void outer_resized(OuterTerminal* outer, const HostScreen& screen);

// Leaves the terminal as the shell wants it: the modes in reset (turning
// off what the inner program turned on), colours plain, the cursor shown
// at the start of the line below the last row used.
void outer_leave(OuterTerminal* outer, const HostScreen& screen, const std::string& reset);

// Back after a stop: raw mode again and the whole screen redrawn; restore
// turns the inner program's modes back on.
void outer_return(OuterTerminal* outer, const HostScreen& screen, const std::string& restore);

// The cursor row below which nothing was used (for the final newline).
int outer_last_used_row(const HostScreen& screen);
