// batkit png: read the screen, draw it, encode it, and only then write the
// output, so bad input writes nothing.
#pragma once

#include "kit/command_line.h"
#include "platform/automation/screen_file.h"

namespace kit {

// The exit status: 0 written, 1 something was wrong (said on standard error).
int png_command_run(const PngOptions& options);

// Writes a screen as batkit png draws it (the default font, scale 1) to a
// file, with the same rule; the status as above.
int png_command_write_screen(const ScreenState& screen, const std::string& output);

}  // namespace kit
