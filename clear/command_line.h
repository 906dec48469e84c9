// FENK's command line as a decision: what the run will do, worked out from
// the arguments alone before anything is drawn.
//
// Forms: no argument (usage page); a colour "+n" (fill at once); an option;
// a colour and an option in either order; "/prt" with four corners and an
// optional colour right after it or last. Anything else is incorrect use.
#pragma once

#include <cstdint>

#include "option.h"

namespace fenk {

enum class Action {
    kUsage,      // the usage page
    kFill,       // every cell a blank in attr, at once
    kOption,     // run option->run(attr)
    kPartial,    // clear the rectangle in attr; the cursor stays
    kIncorrect,  // the incorrect-use screen, then the usage page in attr
};

struct ClearRect {
    uint8_t top, left, bottom, right;
};

struct Plan {
    Action action;
    uint8_t attr;                // the clearing attribute the action uses
    const ClearOption* option;   // kOption only
    ClearRect rect;              // kPartial only
};

// argv[0] is the program name; `screen_attr` is the attribute of the
// top-left cell at start, the clearing attribute until a colour replaces it.
Plan command_line_decide(int argc, const char* const* argv, uint8_t screen_attr);

}  // namespace fenk
