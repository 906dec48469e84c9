/*
 * Changes the whole screen through the common screen routines, then answers an errorlevel: a
 * character read back after the change, or the attribute just set.
 */
#include "job/whole_screen.h"

#include "common/screen.h"
#include "common/text.h"

namespace skeldon {

namespace {

// The low byte of a cell is its character: 0x0741 gives 0x41.
int bottom_right_char() { return screen_get_cell(kScreenRows - 1, kScreenCols - 1) & 0xFF; }

}  // namespace

int whole_screen_xor(uint8_t mask) {
    screen_xor_attrs(mask);
    return bottom_right_char();
}

int whole_screen_colour(uint8_t attr) {
    screen_set_attrs(attr);
    return attr;
}

int whole_screen_fill(uint8_t character, uint8_t attr) {
    screen_fill(attr, character);
    return bottom_right_char();
}

int whole_screen_tile(const char* text, uint8_t attr) {
    int length = text_length(text);
    if (length == 0) screen_fill(attr, ' ');
    else screen_fill_text(text, attr, length);
    return bottom_right_char();
}

}  // namespace skeldon
