// The colour chart: the sixteen foreground and eight background attributes
// as numbers, with a coloured asterisk beside each on a colour screen.
//
// Layout with the console's tab stops of 8: heading rows 0-1,
// "Foreground Attributes:" row 2, foreground lines rows 4-11 (right part
// from column 24), "Background Attributes:" row 13, background lines rows
// 15-18 (right part from column 16), blinking-text lines rows 20-21; the
// cursor ends at the start of row 22. The short variant has one more
// heading line and no asterisks.
#include "help.h"

#include "cell.h"
#include "cursor.h"
#include "screen.h"

namespace {

// Eight texts of one length, printed by index.
constexpr char kForeground[8][24] = {
    "Black       0", "Blue        1", "Green       2", "Cyan        3",
    "Red         4", "Magenta     5", "Brown       6", "Light Gray  7",
};
constexpr char kForegroundBright[8][24] = {
    "Gray            8", "Light Blue      9", "Light Green    10", "Light Cyan     11",
    "Light Red      12", "Light Magenta  13", "Yellow         14", "White          15",
};
constexpr const char* kBackground[4] = {
    "Black   0\tBlue     16", "Green  32\tCyan     48", "Red    64\tMagenta  80", "Brown  96\tWhite   112",
};

void chart_heading_write(const ChartSettings& c) {
    if (c.variant == ChartVariant::kStandard) {
        console_printf("%s Color Attributes: Foreground + Background = Screen Color\n\n", c.name);
        return;
    }
    console_printf("%s [+Color Attribute]\n", c.name);
    console_printf("%c Foreground Attribute + Background Attribute = Color Attribute\n%s", 0x10,
                   c.variant == ChartVariant::kShort ? "\n" : "");
}

void chart_lines_write(ChartVariant variant) {
    bool short_chart = variant == ChartVariant::kShort;
    console_printf("Foreground Attributes:\n\n");
    for (int i = 0; i < 8; ++i)
        console_printf("%s%s\t %s\n%s", kForeground[i], short_chart ? "" : "   ", kForegroundBright[i],
                       i == 7 ? "\n" : "");
    console_printf("Background Attributes:\n\n");
    for (int i = 0; i < 4; ++i) console_printf("%s\n%s", kBackground[i], i == 3 ? "\n" : "");
    if (short_chart) {
        console_printf("Add decimal 128 to background attribute for Blinking Text\n");
        return;
    }
    console_printf("Add Decimal 128 to Background Attribute for Blinking Text.\n");
    console_printf("Foreground + Background + 128 = Blinking Text.\n");
}

void sample_put(uint8_t row, uint8_t col, uint8_t attr) {
    screen_put_cell(row, col, cell_make('*', attr));
}

void chart_samples_write(const ChartSettings& c) {
    sample_put(4, 14, 0x70);
    sample_put(4, 44, 0x78);
    for (uint8_t i = 1; i <= 7; ++i) {
        sample_put(static_cast<uint8_t>(4 + i), 14, i);
        sample_put(static_cast<uint8_t>(4 + i), 44, static_cast<uint8_t>(8 + i));
    }
    constexpr uint8_t kLeft[4] = {0x0F, 0x2F, 0x4F, 0x6F};
    constexpr uint8_t kRight[4] = {0x1F, 0x3F, 0x5F, 0x7F};
    for (uint8_t i = 0; i < 4; ++i) {
        sample_put(static_cast<uint8_t>(15 + i), 11, kLeft[i]);
        sample_put(static_cast<uint8_t>(15 + i), 30, i == 3 ? c.last_background : kRight[i]);
    }
    sample_put(20, 60, 0x9F);
}

}  // namespace

void show_color_chart(const ChartSettings& c, uint8_t attribute) {
    screen_fill(c.saved_colour ? attribute : 0x07, ' ');
    cursor_move(0, 0);
    chart_heading_write(c);
    chart_lines_write(c.variant);
    if (c.variant != ChartVariant::kShort && video_state().segment == kColorSegment) chart_samples_write(c);
    cursor_show();
    machine_exit(0);
}
