// Runs of cells: a start cell, a direction and a count, as the run options
// ("/sblink" "/sbbrt" "/sbrgt" "/snvrt" "/scolr" "/schr" "/line") give them.
//
// Arguments, in this order (brackets: optional):
//     [+colour] [H|V] row column [count slot] [character]
// The count slot is always the argument after the column; it is the count
// only when a direction letter was given, otherwise it is passed over and
// the count is 1. A horizontal run goes on in reading order past column 79;
// a vertical one goes down its column. Cells past the bottom-right cell of
// the screen are never touched.
#pragma once

#include <cstdint>

namespace skeldon {

struct CellRun {
    bool vertical = false;
    uint8_t row = 0, col = 0;
    int count = 1;        // 0-2000 horizontal, 0-25 vertical
    uint8_t colour = 0;   // the colour argument, or the top-left cell's attribute
    uint16_t cell = 0;    // colour * 256 + character; 0 without a character argument
};

// What each cell of a run gets.
enum class RunEffect : uint8_t {
    kXorAttr,  // attribute XOR mask, character kept
    kSetAttr,  // attribute = colour, character kept
    kSetCell,  // whole cell = the run's cell value
    kLine,     // whole cell = colour * 256 + line character of the direction
};

constexpr uint8_t kLineHorizontal = 0xC4;  // ─
constexpr uint8_t kLineVertical = 0xB3;    // │

// Reads `count` arguments into a run; false when a number is out of range
// (nothing may then change). top_left is the attribute of the top-left cell,
// the colour when none (or 0) is given.
bool cell_run_parse(const char* const* args, int count, uint8_t top_left, CellRun* run);

// Applies the effect to every cell of the run and answers the errorlevel:
// the character of the last cell changed (kXorAttr, 0 for an empty run), the
// colour (kSetAttr), the character (kSetCell) or the line character (kLine).
int cell_run_apply(const CellRun& run, RunEffect effect, uint8_t mask);

}  // namespace skeldon
