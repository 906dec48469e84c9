// Reading a screen back from a run report (BATKIT_REPORT): the final screen
// or one of the snaps, with its cursor, video mode and blink mode, as a
// screen state. The report comes from outside (a file a user names), so
// every field is checked.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/screen_file.h"

// snap 0: the final screen; N >= 1: the Nth snap of the key script. False
// with a sentence in *error ("the report has 2 snaps; there is no snap 3").
bool report_read_screen(std::string_view json_text, int snap, ScreenState* state, std::string* error);
