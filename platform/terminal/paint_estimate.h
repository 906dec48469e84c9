// A quick guess at the bytes that paint one row, for choosing between ways
// of bringing it up to date before any of them is composed.
#pragma once

#include <algorithm>
#include <cstdint>

// The row's cells are next_row (80 cells of page 0); same(col) says that the
// terminal already shows cell col right. One byte a cell to paint, up to
// three to reach each run of them (a cursor move, or the rewrite of a
// shorter gap), and about eight for a colour switch where the attribute
// changes from the cell painted before.
template <typename Same>
int paint_estimate(const uint8_t* next_row, Same same) {
    constexpr int kCols = 80, kMove = 3, kColorSwitch = 8;
    int cost = 0, gap = kMove, attr = -1;
    for (int col = 0; col < kCols; ++col) {
        if (same(col)) {
            ++gap;
            continue;
        }
        cost += 1 + std::min(gap, kMove);
        if (next_row[col * 2 + 1] != attr) cost += attr < 0 ? 0 : kColorSwitch;
        attr = next_row[col * 2 + 1];
        gap = 0;
    }
    return cost;
}
