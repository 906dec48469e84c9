// What torquine's command line asks for: the form the arguments take and
// the menu settings they give. Pure: no screen, no machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torquine {

constexpr int kMaxSelections = 48;

enum class Action {
    kUsage,           // no arguments: the usage pages
    kColorChart,      // "/c" or "color": the colour chart
    kArgumentFile,    // one other argument: it names an argument file
    kClear,           // two arguments: clear the screen, errorlevel 0
    kMenu,            // a menu to show
    kColorArgsError,  // "+" form with fewer than six arguments
    kNoSelections,    // a menu without any selection
    kTooManySelections,  // more selections than three pages hold
};

// The menu settings an argument list gives.
struct Plan {
    Action action = Action::kUsage;
    uint16_t screen_attr = 0;   // backdrop colour (low byte; a fill number above 255 adds its high byte)
    uint16_t window_attr = 0;   // frame, interior and title
    uint16_t text_attr = 0;     // selections, "More" and "Back"
    uint16_t bar_attr = 0;      // the highlight bar
    bool backdrop_is_text = false;
    uint16_t backdrop_char = 0;
    std::string backdrop_text;
    std::string title;
    std::vector<std::string> selections;  // numbered 1 .. N in argument order
};

// What the command line asks for: the forms by number of arguments.
// argv[0] is the program name. `segment` tells colour (0xB800) from
// monochrome (0xB000) for the default colours.
Plan command_line_decide(int argc, const char* const* argv, uint16_t segment);

// The menu forms of an argument list (the command line's, or one loaded
// from an argument file, where the count does not choose the form).
Plan command_line_decide_forms(int argc, const char* const* argv, uint16_t segment);

}  // namespace torquine
