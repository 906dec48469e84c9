/*
 * Wraps the BIOS cursor calls and keeps no state of its own.
 */
#include "cursor.h"

#include "platform/machine.h"

void cursor_move(uint8_t row, uint8_t col) { bios_cursor_set_position(row, col); }

void cursor_hide() {
    CursorState c = bios_cursor();
    bios_cursor_set_shape(static_cast<uint8_t>(c.start | 0x20), c.end);
}

void cursor_show() {
    CursorState c = bios_cursor();
    bios_cursor_set_shape(static_cast<uint8_t>(c.start & ~0x20), c.end);
}
