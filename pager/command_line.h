// What murlo's command line asks for, decided without touching the screen.
//
//   (none)                 the usage page
//   /c | color             the colour chart (letter case ignored)
//   PATH                   view PATH in the screen's own attribute
//   COLOUR PATH [...]      view PATH in COLOUR (read as a number; 0: nothing)
#pragma once

#include <cstdint>

namespace murlo {

enum class Action { kUsage, kChart, kView, kNothing };

struct Plan {
    Action action;
    uint8_t text_attr;  // kView
    const char* path;   // kView: the argument as typed
};

Plan command_line_decide(int argc, const char* const* argv, uint8_t screen_attr);

}  // namespace murlo
