// The text screen and keyboard layer every program draws through.
//
// Cells live in the text video memory of display page 0: the cell at
// (row, column) is at byte row * 160 + column * 2 of the selected segment,
// character first, attribute second. Row and column are 8-bit values and
// offsets are 16-bit, so no position can leave the 64 KiB segment.
// A cell value is attribute * 256 + character. No operation checks its
// arguments; callers keep positions and counts on the screen.
#pragma once

#include <cstdint>

#include "platform/machine.h"

// The mode record the BIOS reported when the screen was selected.
struct ModeRecord {
    uint16_t mode;
    uint16_t columns;
    uint16_t page;
    uint8_t* memory;  // start of the selected segment (the pager reads it)
};

struct VideoState {
    uint16_t segment;  // kColorSegment or kMonoSegment once selected, else 0
    bool mode_forced;  // screen_select switched to mode 3 in this run
    ModeRecord record;
};

// The video state of this run.
const VideoState& video_state();
// Back to the state before screen_select (tests).
void video_state_reset();

// Selects the text screen: colour memory for modes 2 and 3 on page 0,
// monochrome for mode 7 on page 0, else one switch to mode 3.
void screen_select();

uint8_t screen_attr_at(uint8_t row, uint8_t col);
void screen_put_cell(uint8_t row, uint8_t col, uint16_t cell);
void screen_put_count(uint8_t row, uint8_t col, int count, const char* text, uint8_t attr);
void screen_fill(uint8_t attr, uint16_t character);
void screen_fill_text(const char* text, uint8_t attr, int length);
void screen_fill_row(uint8_t row, uint16_t cell);
void screen_hline(uint8_t row, uint8_t col, int count, uint8_t attr);
void screen_save(uint8_t* buffer);            // 4000 bytes
void screen_restore(const uint8_t* buffer);   // 4000 bytes
void screen_save_row(uint8_t row, uint8_t* buffer);          // 160 bytes
void screen_restore_row(uint8_t row, const uint8_t* buffer); // 160 bytes
void screen_set_attrs(uint8_t attr);
void screen_xor_attrs(uint8_t mask);

// Reads and writes one cell value (for code that moves cells itself).
uint16_t screen_get_cell(uint8_t row, uint8_t col);

// Charges the period-PC time of writing that many cells, for code that
// moves screen memory itself (the operations above charge their own).
void screen_charge_cells(int cells);

void cursor_move(uint8_t row, uint8_t col);
void cursor_hide();
void cursor_show();

uint16_t key_poll();   // the waiting key word, or 0 at once
uint16_t key_wait();   // waits for a key

// Waits high * 65536 + low microseconds.
void delay_us(uint16_t high, uint16_t low);

int text_length(const char* text);
void text_copy(char* destination, const char* source);
void text_append(char* destination, const char* source);
