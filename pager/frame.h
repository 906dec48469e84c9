// The pager's screen outside the text: the title on row 0, the separator
// on row 23 with the end marker, the key legend on row 24, and the text
// area of rows 1 to 22.
#pragma once

#include <cstdint>

namespace murlo {

constexpr uint8_t kFrameAttr = 112;      // black on light grey
constexpr uint8_t kEndMarkerAttr = 240;  // black on white (blinking where blink is on)
constexpr uint8_t kFirstTextRow = 1;
constexpr uint8_t kLastTextRow = 22;
constexpr uint8_t kSeparatorRow = 23;

// Title, separator, legend and a blank text area in text_attr.
void frame_draw(const char* path, uint8_t text_attr);

// Row 23 as the plain separator, all 80 columns.
void frame_separator();

void frame_mark_end();    // "[ END OF FILE ]" at columns 32 to 46
void frame_unmark_end();  // columns 31 to 47 back to the separator

// Rows 1 to 22 blank in text_attr.
void frame_clear_text(uint8_t text_attr);

// Rows 1 to 22 moved one row up (row 22 blank) or down (row 1 blank)
// inside screen memory.
void frame_scroll_up(uint8_t text_attr);
void frame_scroll_down(uint8_t text_attr);

// The characters of text before its first zero byte at column 0 of row.
void frame_put_line(uint8_t row, const char* text, uint8_t text_attr);

}  // namespace murlo
