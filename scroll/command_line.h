// The command line of PELLIVAN, decided without touching the screen.
//
// Layout: [+colour] option [+colour] [speed] [L|R|A] mode arguments.
// The colour stands either before or right after the option; the speed is
// the next argument when it begins with a digit; the direction is the next
// argument when it is exactly one of L, R or A. What remains belongs to
// the mode: "/row" and "/col" take an optional number, then the message;
// the other modes take the message; "/pauz" takes nothing.
#pragma once

#include <cstdint>
#include <string>

namespace pellivan {

enum class ScrollMode { kRow, kCol, kTopBottom, kLeftRight, kPerimeter, kRoll, kPause };
enum class Direction { kLeft, kRight, kAlternate };

// What the run does once the command line is read.
enum class Action {
    kUsage,      // the usage page
    kChart,      // the colour chart
    kIncorrect,  // the incorrect-use screen
    kNothing,    // a row or column number with no message after it: end quietly
    kShow,       // run the scrolling display
};

struct Plan {
    Action action = Action::kIncorrect;
    ScrollMode mode = ScrollMode::kRow;
    uint8_t colour = 0;          // 0: take the colour of the screen under the message
    uint32_t step_wait_us = 0;   // pause after every frame
    Direction direction = Direction::kAlternate;
    int line = 0;                // row (0-24) or column (0-79) of "/row", "/col", "/pauz"
    std::string message;         // code page 437 bytes; may be empty
};

// The built-in message of "/pauz": "»»» Press Any Key To Continue «««" and six blanks.
extern const char kPauseMessage[];

// The pause after each frame for a speed argument (-1: none given).
uint32_t command_line_step_wait_us(int speed);

// Decides the run from the program's arguments (argv[0] is the program).
Plan command_line_decide(int argc, const char* const* argv);

}  // namespace pellivan
