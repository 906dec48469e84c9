// Usage pages and the colour chart that every program shows the same way.
//
// The frame (clearing, title box, subtitle, closing prompt, keys, end of
// the program) and the chart layouts are held here; each program passes
// its own settings (its folder's settings.cpp) and its page bodies.
#pragma once

#include <cstdint>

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

// The prompt that ends most last pages, centred on the 80 columns.
constexpr const char* kUsageLeavePrompt = "\t\t\t %s Press Any Key to Exit %s";

// True when the title text fits its box width (for a static_assert beside
// each program's settings).
constexpr bool usage_title_fits(const UsageSettings& s) {
    int n = 0;
    while (s.title[n] != '\0') ++n;
    return n <= s.width;
}

// Writes the body lines of usage page `page` (0-based) to the console.
using UsageBody = void (*)(int page);

// Shows the program's usage pages and ends the program with status 0.
// `attribute` is the colour the program keeps for its pages where its
// settings say kGiven (read at start, or FENK's clearing attribute).
[[noreturn]] void show_usage_pages(const UsageSettings& settings, uint8_t attribute, UsageBody body);

enum class ChartVariant {
    kStandard,  // one heading line, samples
    kTwoLine,   // "[+Color Attribute]" and a formula line, samples
    kShort,     // two heading lines and a blank one, short lines, no samples
};

struct ChartSettings {
    ChartVariant variant;
    const char* name;
    bool saved_colour;        // cleared to the attribute the program passes, else 0x07
    uint8_t last_background;  // the sample at row 18, column 30
};

// Shows the colour chart variant and ends with status 0. `attribute` is
// the program's saved colour, used where the settings say saved_colour.
[[noreturn]] void show_color_chart(const ChartSettings& settings, uint8_t attribute);
