// The usage-page settings of the seven programs, held as data: how each
// clears its pages, its title box, its subtitles and its prompts. The
// frame that uses them is show_usage_pages (help.cpp).
#pragma once

#include <cstdint>

#include "help.h"

// Where a program's usage pages take their colour from.
enum class PageColour {
    kGiven,          // the attribute the program passes (read at its start)
    kGray,           // blanks in 0x07
    kTopLeft,        // the cell at row 0, column 0 when the pages begin
    kGrayWholeMode,  // blanks in 0x07 over the whole memory of the text mode
};

constexpr int kMaxUsagePages = 2;

struct UsageSettings {
    const char* name;          // as the program calls itself on its pages
    PageColour colour;
    bool hides_cursor;         // programs whose start-up leaves the cursor visible
    const char* title_format;  // "%c%s%c" with leading blanks and maybe a line end
    int width;                 // W: rule characters in the box, characters in the title text
    const char* title;         // title text, padded with blanks to W when written
    int pages;
    const char* subtitles[kMaxUsagePages];  // "%s" right arrows, "%s" left arrows
    const char* prompts[kMaxUsagePages];    // the same two places; the last one leaves
};

const UsageSettings& usage_settings(Program program);
