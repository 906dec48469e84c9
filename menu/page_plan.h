// The menu's pages: sixteen selections to a page, linked by "More" and
// "Back", the steps between them with the errorlevel numbering, and the
// pointer hit test. Pure functions of their inputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/command_line.h"

namespace torquine {

constexpr int kSelectionsPerPage = 16;
constexpr int kMaxPages = 3;
constexpr int kMinPagedWidth = 11;  // a page of a longer menu is at least this wide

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

}  // namespace torquine
