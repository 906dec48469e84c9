#include "job/print_screen.h"

#include "common/cursor.h"
#include "common/screen.h"

namespace skeldon {

namespace {

// The tick count wraps to 0 when it reaches this, at midnight.
constexpr uint32_t kTicksPerDay = 0x1800B0;
// The tick count is looked at this often while waiting.
constexpr uint32_t kLookUs = 1000;
constexpr uint16_t kSweepCell = 0x07B1;  // ▒ in light grey on black
constexpr uint8_t kSweepBackground = 0x70;

uint8_t g_saved[kPageBytes];

// Ctrl+C during the sweep: the screen goes back as it was, unprinted.
void print_screen_interrupted() {
    screen_restore(g_saved);
    cursor_show();
}

void sweep_row(uint8_t row) {
    uint8_t saved_row[kScreenCols * 2];
    screen_save_row(row, saved_row);
    screen_fill_row(row, kSweepCell);
    print_screen_tick_wait();
    screen_restore_row(row, saved_row);
}

}  // namespace

void print_screen_tick_wait() {
    uint32_t count = bios_ticks();
    uint32_t target = count + 1;
    if (target >= kTicksPerDay) {
        target -= kTicksPerDay;
        while (bios_ticks() >= count) bios_wait_us(kLookUs);  // let the count pass midnight
    }
    while (bios_ticks() < target) bios_wait_us(kLookUs);
}

void print_screen() {
    cursor_hide();
    screen_save(g_saved);
    machine_on_interrupt(print_screen_interrupted);
    screen_set_attrs(kSweepBackground);
    for (int row = 0; row < kScreenRows; ++row) sweep_row(static_cast<uint8_t>(row));
    for (int row = kScreenRows - 1; row >= 0; --row) sweep_row(static_cast<uint8_t>(row));
    screen_restore(g_saved);
    machine_on_interrupt(nullptr);
    bios_print_screen();
    cursor_show();
}

}  // namespace skeldon
