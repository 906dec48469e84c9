// TORQUINE, the popup menu program: the pure parts of its plan.
//
// One run: decide what the command line asks for (a Plan), lay the
// selections out on pages of at most sixteen (a PagePlan), then move
// between the pages by "More" and "Back" until a choice or Esc ends the
// menu. Everything here is a function of its inputs, so tests can compute
// it without a screen; the drawing and waiting parts are in run.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torquine {

constexpr int kSelectionsPerPage = 16;
constexpr int kMaxSelections = 48;
constexpr int kMaxPages = 3;
constexpr int kMinPagedWidth = 11;  // a page of a longer menu is at least this wide

// ---- command_line.cpp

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

// ---- page_plan.cpp

// One page of the menu. Entries are window rows: page 1 holds its
// selections from entry 1; later pages hold "Back" on entry 1 and their
// selections from entry 2; a page followed by another ends with "More".
struct MenuPage {
    int first = 0, last = 0;  // selection numbers (1-based) on the page
    bool back = false, more = false;
    int entries = 0;          // selections plus extra entries
    int rows = 0;             // entries + 1: bottom frame line below the top one
    int width = 0;            // right frame line minus left frame line
    int first_row = 1;        // window row of the page's first selection
};

struct PagePlan {
    int count = 0;  // 1 .. 3
    MenuPage pages[kMaxPages];
};

// Sixteen selections to a page, numbered on across the pages. Widths come
// from the title and every selection up to the page's last (so a page is
// never narrower than the one before), plus 3; at least 11 when paged.
// Callers keep the selection count within 1 .. 48.
PagePlan page_plan_make(const std::string& title, const std::vector<std::string>& selections);

// Window edges of a page, centred on the 80 x 25 screen.
struct PageFrame {
    int top, left, bottom, right;
};
PageFrame page_frame(const MenuPage& page);

// The right frame line must stay at column 78 or left of it.
bool page_fits(const MenuPage& page);

// What the choice of `entry` (0 for Esc) on page `page` (1-based) leads to.
struct PageStep {
    int next_page;   // the page to show next, 0 when the menu is finished
    int errorlevel;  // when finished: the selection number, or 0
};
PageStep page_step(const PagePlan& plan, int page, int entry);

// The entry a pointer cell (row, column) lies on: any interior cell of the
// window picks its row's entry; 0 for the frame, the title line and
// everything outside. Positions are in driver units (a cell is 8 x 8).
int page_hit(const PageFrame& frame, uint16_t x, uint16_t y);

// ---- clock_text.cpp

// " 9:05:07 am": 12-hour clock, hour with a blank before one digit.
std::string clock_time_text(int hour12, int minute, int second, bool afternoon);
// "03/07/1994".
std::string clock_date_text(int month, int day, int year);

}  // namespace torquine
