// Row and column shifts over screen memory, cell by cell through the
// screen layer (which charges the period-PC cost of every cell written).
#include "shift.h"

#include "common/cell.h"
#include "common/screen.h"

namespace fenk {

void shift_row_left(uint8_t row, uint8_t attr) {
    for (uint8_t col = 0; col < 79; ++col) screen_put_cell(row, col, screen_get_cell(row, static_cast<uint8_t>(col + 1)));
    screen_put_cell(row, 79, cell_blank(attr));
}

void shift_row_right(uint8_t row, uint8_t attr) {
    for (uint8_t col = 79; col > 0; --col) screen_put_cell(row, col, screen_get_cell(row, static_cast<uint8_t>(col - 1)));
    screen_put_cell(row, 0, cell_blank(attr));
}

void shift_column_up(uint8_t col, uint8_t attr) {
    for (uint8_t row = 0; row < 24; ++row) screen_put_cell(row, col, screen_get_cell(static_cast<uint8_t>(row + 1), col));
    screen_put_cell(24, col, cell_blank(attr));
}

void shift_column_down(uint8_t col, uint8_t attr) {
    for (uint8_t row = 24; row > 0; --row) screen_put_cell(row, col, screen_get_cell(static_cast<uint8_t>(row - 1), col));
    screen_put_cell(0, col, cell_blank(attr));
}

}  // namespace fenk
