// The eight silent clearing effects. Their pace comes from the BIOS timed
// waits below and, where there are none, from the cost of the BIOS scrolls
// and the cells written.
#include "effect.h"

#include "common/cell.h"
#include "common/delay.h"
#include "common/screen.h"
#include "shift.h"

namespace fenk {

namespace {

constexpr uint32_t kPullStepUs = 256;
constexpr uint32_t kColumnWipeUs = 8192;
constexpr uint32_t kRowWipeUs = 33334;

// Clears one column by scrolling its one-column window down by 25 lines.
void column_wipe(uint8_t col, uint8_t attr) {
    bios_scroll_down(25, attr, 0, col, 24, col);
    delay_us(kColumnWipeUs);
}

void row_wipe(uint8_t row, uint8_t attr) {
    screen_fill_row(row, cell_blank(attr));
    delay_us(kRowWipeUs);
}

}  // namespace

// 80 steps push every row out completely; row 24 has no partner and no wait.
void effect_pull_horizontal(uint8_t attr) {
    for (int step = 0; step < 80; ++step) {
        for (uint8_t k = 0; k < 12; ++k) {
            shift_row_left(static_cast<uint8_t>(2 * k), attr);
            shift_row_right(static_cast<uint8_t>(2 * k + 1), attr);
            delay_us(kPullStepUs);
        }
        shift_row_left(24, attr);
    }
}

void effect_pull_vertical(uint8_t attr) {
    for (int step = 0; step < 25; ++step)
        for (uint8_t k = 0; k < 40; ++k) {
            shift_column_up(static_cast<uint8_t>(2 * k), attr);
            shift_column_down(static_cast<uint8_t>(2 * k + 1), attr);
            delay_us(kPullStepUs);
        }
}

// The upper window has 12 rows, the lower 13: the lower one moves once more.
void effect_scroll_in(uint8_t attr) {
    for (int pass = 0; pass < 12; ++pass) {
        bios_scroll_down(1, attr, 0, 0, 11, 79);
        bios_scroll_up(1, attr, 12, 0, 24, 79);
    }
    bios_scroll_up(1, attr, 12, 0, 24, 79);
}

void effect_scroll_out(uint8_t attr) {
    for (int pass = 0; pass < 12; ++pass) {
        bios_scroll_up(1, attr, 0, 0, 11, 79);
        bios_scroll_down(1, attr, 12, 0, 24, 79);
    }
    bios_scroll_down(1, attr, 12, 0, 24, 79);
}

void effect_wipe_left(uint8_t attr) {
    for (int col = 79; col >= 0; --col) column_wipe(static_cast<uint8_t>(col), attr);
}

void effect_wipe_right(uint8_t attr) {
    for (int col = 0; col <= 79; ++col) column_wipe(static_cast<uint8_t>(col), attr);
}

void effect_wipe_down(uint8_t attr) {
    for (int row = 0; row <= 24; ++row) row_wipe(static_cast<uint8_t>(row), attr);
}

void effect_wipe_up(uint8_t attr) {
    for (int row = 24; row >= 0; --row) row_wipe(static_cast<uint8_t>(row), attr);
}

void effect_clear_rect(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attr) {
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col)
            screen_put_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col), cell_blank(attr));
}

}  // namespace fenk
