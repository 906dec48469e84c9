// SKELDON's command line as a decision: which one operation the run does,
// worked out from the arguments alone before anything changes.
//
// SKELDON, then one option, then its arguments. The option is chosen by
// name (without regard to case) and by the number of arguments after it
// (0 to 6): a name is known only with the counts its table entry lists.
// Anything else is the usage page.
#pragma once

#include <cstdint>

#include "job/box.h"
#include "job/cell_run.h"

namespace skeldon {

enum class Action : uint8_t {
    kUsage,          // the usage page
    kChart,          // the short colour chart
    kPrintScreen,    // the sweep, then the BIOS print screen
    kCursorToggle,   // hide bit of the cursor shape inverted
    kCursorMove,     // cursor to row, col
    kCursorSize,     // cursor shape start, end
    kScreenXor,      // every attribute XOR mask (after the blink switch, if any)
    kScreenColour,   // every attribute = attr
    kScreenFill,     // every cell = character in attr, or the text tiled in attr
    kCounterSet,     // COUNTER = text
    kCounterStep,    // COUNTER + step, within 0-255
    kCounterRemove,  // COUNTER removed
    kRun,            // effect over a run of cells (after the blink switch, if any)
    kBox,            // frame, interior and shadow
    kRectangle,      // every cell of the rectangle = code in attr
    kRefused,        // an argument was out of range: nothing changes, errorlevel = status
};

// The attribute controller's blink-mode switch, set before the operation.
enum class BlinkSwitch : uint8_t { kKeep, kBlink, kBright };

struct Plan {
    Action action = Action::kUsage;
    BlinkSwitch blink = BlinkSwitch::kKeep;
    uint8_t mask = 0;            // kScreenXor, kRun with kXorAttr
    uint8_t attr = 0;            // kScreenColour, kScreenFill
    bool tile = false;           // kScreenFill: tile text (else fill with character)
    uint8_t character = 0;       // kScreenFill
    const char* text = "";       // kScreenFill: the text; kCounterSet: the value text
    uint8_t row = 0, col = 0;    // kCursorMove
    uint8_t start = 0, end = 0;  // kCursorSize: scan lines
    int step = 0;                // kCounterStep: +1 or -1
    CellRun run;                 // kRun
    RunEffect effect = RunEffect::kXorAttr;  // kRun
    BoxPlan box;                 // kBox, kRectangle
    int status = 0;              // kRefused; kScreenColour: the colour
};

// argv[0] is the program name. top_left is the attribute of the top-left
// cell of the screen, which stands in for a colour of 0 or none.
Plan command_line_decide(int argc, const char* const* argv, uint8_t top_left);

}  // namespace skeldon
