// The text screen every program draws through: cells of video memory.
//
// Cells live in the text video memory of display page 0: the cell at
// (row, column) is at byte row * 160 + column * 2 of the selected segment,
// character first, attribute second. Row and column are 8-bit values and
// offsets are 16-bit, so no position can leave the 64 KiB segment.
// A cell value is attribute * 256 + character. No operation checks its
// arguments; callers keep positions and counts on the screen.
#pragma once

#include <cstdint>

#include "common/video_state.h"
#include "platform/machine.h"

// Selects the text screen: colour memory for modes 2 and 3 on page 0,
// monochrome for mode 7 on page 0, else one switch to mode 3.
void screen_select();

uint8_t screen_attr_at(uint8_t row, uint8_t col);
void screen_put_cell(uint8_t row, uint8_t col, uint16_t cell);
void screen_put_count(uint8_t row, uint8_t col, int count, const char* text, uint8_t attr);
// The same down a column: count cells from (row, col) one row apart.
void screen_put_column(uint8_t row, uint8_t col, int count, const char* text, uint8_t attr);
void screen_fill(uint8_t attr, uint16_t character);
void screen_fill_text(const char* text, uint8_t attr, int length);
void screen_fill_row(uint8_t row, uint16_t cell);
void screen_hline(uint8_t row, uint8_t col, int count, uint8_t attr);
void screen_save(uint8_t* buffer);            // 4000 bytes
void screen_restore(const uint8_t* buffer);   // 4000 bytes
void screen_save_row(uint8_t row, uint8_t* buffer);          // 160 bytes
void screen_restore_row(uint8_t row, const uint8_t* buffer); // 160 bytes
void screen_move_rows(uint8_t from_row, uint8_t to_row, int rows);  // whole rows, overlapping or not
void screen_set_attrs(uint8_t attr);
void screen_xor_attrs(uint8_t mask);

// Reads and writes one cell value (for code that moves cells itself).
uint16_t screen_get_cell(uint8_t row, uint8_t col);

// Charges the period-PC time of writing that many cells, for code that
// moves screen memory itself (the operations above charge their own).
void screen_charge_cells(int cells);
