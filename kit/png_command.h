// batkit png: read the screen, draw it, encode it, and only then write the
// output, so bad input writes nothing.
#pragma once

#include "kit/command_line.h"

namespace kit {

// The exit status: 0 written, 1 something was wrong (said on standard error).
int png_command_run(const PngOptions& options);

}  // namespace kit
