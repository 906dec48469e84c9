// Where batkit png takes its screen from: a screen file (BATKIT_SCREEN
// format: 4000 bytes of page 0, or 4012 with the machine's trailer) or a
// run report (BATKIT_REPORT: its final screen or one of its snaps).
#pragma once

#include <string>

#include "platform/automation/screen_file.h"

namespace kit {

// snap 0: a screen file, or the report's final screen; N >= 1: the Nth snap
// (reports only). False with a sentence in *error saying what is wrong.
bool screen_source_read(const std::string& bytes, int snap, ScreenState* state, std::string* error);

}  // namespace kit
