// The run of TORQUINE on the screen: its state and the parts that draw,
// wait and choose.
//
// One run: start (screen, saved colour, hidden cursor), the Plan, the menu
// pages until a choice or Esc, end (screen cleared to the saved colour,
// cursor home and shown, the errorlevel). While the menu runs Ctrl+C is
// one of its keys, the same as Esc.
#pragma once

#include <cstdint>

#include "common/window.h"
#include "menu/clock_text.h"
#include "menu/command_line.h"
#include "menu/page_plan.h"
#include "platform/machine.h"

namespace torquine {

enum class MouseStatus { kUndecided, kPresent, kAbsent };

struct MenuRun {
    uint8_t saved_attr = 0;  // the cell at row 12, column 39 at start
    Plan plan;
    PagePlan pages;
    int page = 1;            // current page, 1-based
    PageFrame frame{};       // the current page's window edges
    WindowFrame window{};
    int entries = 0;         // entries on the current page
    int entry = 1;           // the entry under the bar
    MouseStatus mouse = MouseStatus::kUndecided;
    uint16_t last_x = 0, last_y = 0;  // pointer position at the last look
    bool buttons_used_up = false;     // a button ended the saver and is still held
    uint8_t spinner_phase = 0;        // status-row spinner, 0 .. 3, for the whole run
    bool hot_keys = true;             // F1 .. F10 run their actions (BATKIT_HOTKEYS)
    uint8_t screen_buffer[kPageBytes]{};  // the menu page while a hot key runs
};

MenuRun& menu_state();

// ---- run.cpp

// The whole run; never returns.
[[noreturn]] void run(int argc, char** argv);

// Clears to the saved colour, homes and shows the cursor, ends with result.
[[noreturn]] void run_end(int result);

// ---- draw.cpp

// Draws the current page: backdrop, status row, window and title; ends the
// program when the window would not fit on the screen.
void menu_draw_page(MenuRun& run);
// Writes the page's selections and its "More" and "Back" entries.
void menu_write_entries(MenuRun& run);
// Paints entry k (window row k) in attr across the interior.
void menu_paint_entry(const MenuRun& run, int entry, uint8_t attr);
// The status row's date and time in attr.
void menu_put_clock(uint8_t attr);

// ---- choose.cpp

// Runs the selection keys on the drawn page: the entry chosen, or 0 for Esc.
int menu_choose(MenuRun& run);

// ---- wait_input.cpp

constexpr int kIdlePassesBeforeSaver = 4200;  // the saver starts when the count passes it
constexpr uint32_t kClockStepUs = 62'500;      // one pass of the input wait

// The next key word, or Enter when a click chose an entry (the bar is then
// on it already).
uint16_t menu_wait_input(MenuRun& run);
// Puts the pointer on row 1, column 39 of a new page (deciding first
// whether there is a mouse at all).
void menu_mouse_prepare(MenuRun& run);

// ---- hotkeys.cpp

// Runs the hot key F1 .. F10 and puts the menu back as it was; false for
// other keys.
bool hotkey_run(MenuRun& run, uint16_t key);

// ---- usage.cpp

void usage_body(int page);

}  // namespace torquine
