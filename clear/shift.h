// One-cell shifts of a screen row or column, the moves the pulling effects
// are made of. The cell pushed out is lost; the cell left free becomes a
// blank in the given attribute.
#pragma once

#include <cstdint>

namespace fenk {

void shift_row_left(uint8_t row, uint8_t attr);      // column 79 becomes blank
void shift_row_right(uint8_t row, uint8_t attr);     // column 0 becomes blank
void shift_column_up(uint8_t col, uint8_t attr);     // row 24 becomes blank
void shift_column_down(uint8_t col, uint8_t attr);   // row 0 becomes blank

}  // namespace fenk
