// The hardware cursor through the BIOS. Hiding sets bit 5 of the start
// scan line and showing clears it, so the shape itself is never lost.
#pragma once

#include <cstdint>

void cursor_move(uint8_t row, uint8_t col);
void cursor_hide();
void cursor_show();
