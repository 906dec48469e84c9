/*
 * Draws the pager's fixed surroundings and shifts its text rows, keeping no state of its own. A
 * full draw puts up title, separator and legend, then blanks the text area. From then on the pager
 * blanks or scrolls that area first and puts a line on the freed row second. The end marker
 * overwrites part of the separator and goes when that stretch is ruled again.
 */
#include "frame.h"

#include <cstring>

#include "common/screen.h"

namespace murlo {

namespace {

constexpr int kTitleRoom = 78;       // 80 columns less a blank either side of the path
constexpr char kEndMarker[] = "[ END OF FILE ]";
constexpr uint8_t kMarkerCol = 32;
constexpr uint8_t kLegendRow = 24;
// Blank, ▌↑▐, blank, ▌↓▐, then the words.
constexpr char kLegendArrows[] = " \xDD\x18\xDE \xDD\x19\xDE = Scroll";
constexpr char kLegendKeys[] = "  | PGDN/PGUP = New Page | HOME/END = Start/End | ESC = Exit   ";
// Together they fill the 80 columns exactly; frame_draw passes 17 and 63 as plain numbers, so a
// changed text must keep these lengths.
static_assert(sizeof kLegendArrows - 1 == 17 && sizeof kLegendKeys - 1 == 63);

void rule(uint8_t row, uint8_t col, int count) { screen_hline(row, col, count, kFrameAttr); }

// The path centred on the rule with a blank cell either side. A path too
// long for the row shows its end, behind "...", so the file name stays.
void title_draw(const char* path) {
    rule(0, 0, 80);
    int length = static_cast<int>(std::strlen(path));
    const char* shown = path;
    char shortened[kTitleRoom + 1];
    if (length > kTitleRoom) {
        std::memcpy(shortened, "...", 3);
        std::memcpy(shortened + 3, path + length - (kTitleRoom - 3), kTitleRoom - 3);
        shortened[kTitleRoom] = '\0';
        shown = shortened;
        length = kTitleRoom;
    }
    // A path of 10 characters starts at column 35 with blanks at 34 and 45; one of 78 starts at 1
    // with blanks at 0 and 79, still inside the row.
    uint8_t col = static_cast<uint8_t>((80 - length) / 2);
    screen_put_count(0, static_cast<uint8_t>(col - 1), 1, " ", kFrameAttr);
    screen_put_count(0, col, length, shown, kFrameAttr);
    screen_put_count(0, static_cast<uint8_t>(col + length), 1, " ", kFrameAttr);
}

}  // namespace

void frame_draw(const char* path, uint8_t text_attr) {
    title_draw(path);
    frame_separator();
    screen_put_count(kLegendRow, 0, 17, kLegendArrows, kFrameAttr);
    screen_put_count(kLegendRow, 17, 63, kLegendKeys, kFrameAttr);
    frame_clear_text(text_attr);
}

void frame_separator() { rule(kSeparatorRow, 0, 80); }

void frame_mark_end() {
    screen_put_count(kSeparatorRow, kMarkerCol, sizeof kEndMarker - 1, kEndMarker, kEndMarkerAttr);
}

void frame_unmark_end() { rule(kSeparatorRow, 31, 17); }

void frame_clear_text(uint8_t text_attr) {
    for (uint8_t row = kFirstTextRow; row <= kLastTextRow; ++row)
        screen_fill_row(row, static_cast<uint16_t>(text_attr << 8 | ' '));
}

void frame_scroll_up(uint8_t text_attr) {
    // The move comes before the blanking because row 22 still has to be copied to row 21.
    screen_move_rows(kFirstTextRow + 1, kFirstTextRow, 21);
    screen_fill_row(kLastTextRow, static_cast<uint16_t>(text_attr << 8 | ' '));
}

void frame_scroll_down(uint8_t text_attr) {
    screen_move_rows(kFirstTextRow, kFirstTextRow + 1, 21);
    screen_fill_row(kFirstTextRow, static_cast<uint16_t>(text_attr << 8 | ' '));
}

// Cells past the end of text keep what they held, so the row must be blank beforehand.
void frame_put_line(uint8_t row, const char* text, uint8_t text_attr) {
    screen_put_count(row, 0, static_cast<int>(std::strlen(text)), text, text_attr);
}

}  // namespace murlo
