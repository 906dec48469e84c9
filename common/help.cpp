// The usage-page frame every program shares: clear the screen, write the
// title box, the subtitle, the program's body and a prompt, wait for a
// key, and end the program. All text goes to the console (DOS handle 2),
// which expands the tabs, starts new lines and wraps at column 80.
#include "help.h"

#include <cstdio>

#include "cursor.h"
#include "key.h"
#include "screen.h"

namespace {

constexpr char kRightArrows[] = "\xAF\xAF\xAF";
constexpr char kLeftArrows[] = "\xAE\xAE\xAE";
constexpr int kMaxTitleWidth = 80;

// GARNOVEL does not select a text screen first: its page is cleared as the
// video mode in the BIOS data area asks. Text modes get blanks in 0x07 in
// every cell of the page (rows and columns as the BIOS data area has them),
// in the colour memory for modes 0-3 and the monochrome memory for mode 7;
// the CGA graphics modes 4-6 have their 16 KiB zeroed. The EGA/VGA
// graphics modes keep their pixels in planes this machine does not have,
// and other modes are left as they are.
void page_clear_whole_mode() {
    const uint8_t* bda = bios_data_area();
    uint8_t mode = bda[kBdaMode];
    if (mode >= 4 && mode <= 6) {
        uint8_t* memory = video_memory(kColorSegment);
        for (int i = 0; i < 0x4000; ++i) memory[i] = 0;
        video_mark_written(kColorSegment, 0, 0x4000);
        screen_charge_cells(0x2000);
        return;
    }
    if (mode > 3 && mode != 7) return;
    int columns = bda[kBdaColumns] | bda[kBdaColumns + 1] << 8;
    int rows = bda[kBdaRowsLess1] + 1;
    int cells = columns * rows;
    // A BIOS that keeps no row count (rows 1) still has a whole page.
    if (cells < 2000 || cells > static_cast<int>(kSegmentBytes / 2)) cells = 2000;
    uint8_t* memory = video_memory(mode == 7 ? kMonoSegment : kColorSegment);
    for (int i = 0; i < cells; ++i) {
        memory[i * 2] = ' ';
        memory[i * 2 + 1] = 0x07;
    }
    video_mark_written(video_state().segment ? video_state().segment : kColorSegment, 0, 4000);
    screen_charge_cells(cells);
}

void page_clear(const UsageSettings& s, uint8_t page_attr) {
    if (s.colour == PageColour::kGrayWholeMode) page_clear_whole_mode();
    else screen_fill(page_attr, ' ');
    cursor_move(0, 0);
}

// The three lines of the title box, each written with the title-line format.
void title_box_write(const UsageSettings& s) {
    char rule[kMaxTitleWidth + 1];
    char title[kMaxTitleWidth + 1];
    for (int i = 0; i < s.width; ++i) rule[i] = '\xCD';
    rule[s.width] = '\0';
    std::snprintf(title, sizeof title, "%-*s", s.width, s.title);
    console_printf(s.title_format, 0xC9, rule, 0xBB);
    console_printf(s.title_format, 0xBA, title, 0xBA);
    console_printf(s.title_format, 0xC8, rule, 0xBC);
}

uint8_t page_attribute(const UsageSettings& s, uint8_t given) {
    switch (s.colour) {
        case PageColour::kGiven: return given;
        case PageColour::kTopLeft: return screen_attr_at(0, 0);
        case PageColour::kGray:
        case PageColour::kGrayWholeMode: break;
    }
    return 0x07;
}

}  // namespace

void show_usage_pages(const UsageSettings& s, uint8_t attribute, UsageBody body) {
    uint8_t page_attr = page_attribute(s, attribute);
    if (s.hides_cursor) cursor_hide();
    for (int page = 0; page < s.pages; ++page) {
        page_clear(s, page_attr);
        title_box_write(s);
        console_printf(s.subtitles[page], kRightArrows, kLeftArrows);
        if (body) body(page);
        console_printf(s.prompts[page], kRightArrows, kLeftArrows);
        bool last = page == s.pages - 1;
        if (key_wait() == kKeyEsc || last) break;
    }
    cursor_show();
    machine_exit(0);
}
