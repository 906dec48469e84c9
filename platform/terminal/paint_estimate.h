// A quick guess at the bytes that paint one row, for choosing between ways
// of bringing it up to date before any of them is composed.
#pragma once

#include <algorithm>
#include <cstdint>

// The row's cells are next_row (80 cells of page 0); same(col) says that the
// terminal already shows cell col right. One byte a cell to paint, up to
// three to reach each run of them (a cursor move, or the rewrite of a
// shorter gap), and about eight for a colour switch where the attribute
// changes from the cell painted before. The estimate is carried cell by
// cell.
struct PaintEstimate {
    static constexpr int kMove = 3, kColorSwitch = 8;
    int cost = 0, gap = kMove, attr = -1;
    void add(bool same, uint8_t cell_attr) {
        if (same) {
            ++gap;
            return;
        }
        cost += 1 + std::min(gap, kMove);
        if (cell_attr != attr) cost += attr < 0 ? 0 : kColorSwitch;
        attr = cell_attr;
        gap = 0;
    }
};

template <typename Same>
int paint_estimate(const uint8_t* next_row, Same same) {
    PaintEstimate estimate;
    for (int col = 0; col < 80; ++col) estimate.add(same(col), next_row[col * 2 + 1]);
    return estimate.cost;
}

// Two estimates of the same row in one pass: first with same_a, then same_b.
template <typename SameA, typename SameB>
void paint_estimates(const uint8_t* next_row, SameA same_a, SameB same_b, int* a, int* b) {
    PaintEstimate first, second;
    for (int col = 0; col < 80; ++col) {
        first.add(same_a(col), next_row[col * 2 + 1]);
        second.add(same_b(col), next_row[col * 2 + 1]);
    }
    *a = first.cost, *b = second.cost;
}
