// Columns of the PC screen that moved up or down as a whole between two
// frames, so a terminal can scroll them (CSI S / CSI T inside left and
// right margins, or the whole screen) instead of repainting every cell.
//
// Pure: it compares the cells the terminal is known to show with the next
// frame. A column is only taken when all 25 of its cells are the run's
// own and known, and when scrolling it leaves clearly fewer cells to paint.
#pragma once

#include <cstdint>
#include <vector>

// The block of columns first_col..last_col and rows first_row..last_row
// moved by rows as a whole: positive up (the cell of row r + rows is now at
// row r), negative down. The rows that enter are blanks in the terminal's
// pen; entering_attr is the attribute the frame has there, for the pen to
// be set to before scrolling.
struct BlockShift {
    int first_col = 0, last_col = 0;
    int rows = 0;
    uint8_t entering_attr = 0x07;
    int first_row = 0, last_row = 24;
};

// cells: 4000 bytes of page 0 as the terminal shows it (known: 2000 marks)
// and of the next frame; ours: 2000 marks of the cells the run may paint.
// Only the first cols columns are looked at. Adjacent columns that moved
// alike come as one shift.
std::vector<BlockShift> find_column_shifts(const uint8_t* shown, const uint8_t* known, const uint8_t* next,
                                            const uint8_t* ours, int cols);

// Without left and right margins only the whole width scrolls. When
// columns moved different ways (half of them up, half down), scrolling the
// whole width the way that most of them moved still leaves those right,
// and only the others to paint. Answers that scroll (rows 0: no way moved
// at least a quarter of the columns).
BlockShift widest_shift_as_full_width(const std::vector<BlockShift>& shifts);

// Moves the shown cells as the terminal does when it scrolls them; the
// entering cells become blanks in entering_attr, known only when
// blank_known (an erase shows them exactly).
void apply_block_shift(uint8_t* shown, uint8_t* known, const BlockShift& shift, bool blank_known);
