// Sizes the renderer weighs its choices by: of the sequences it sends,
// worked out without making them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace render_size {

constexpr int kRows = 25, kCols = 80;

inline int digits(int value) {
    if (value < 10) return 1;  // the numbers of a frame have three digits at most
    if (value < 100) return 2;
    if (value < 1000) return 3;
    int count = 4;
    for (value /= 10000; value > 0; value /= 10) ++count;
    return count;
}

// CSI with one number (left out when it is the default 1) and a final byte.
inline std::size_t csi_size(int n) { return static_cast<std::size_t>(3 + (n != 1 ? digits(n) : 0)); }

// CUP to a 0-based row and column (CSI H for the top-left corner).
inline std::size_t cursor_to_size(int row, int col) {
    return static_cast<std::size_t>(3 + (row != 0 || col != 0 ? digits(row + 1) : 0) + (col != 0 ? 1 + digits(col + 1) : 0));
}

// The fewest bytes of a run of equal cells: one a cell, or the first and a
// REP, which says how many more times (CSI b for one, CSI n b for more).
inline std::size_t run_cost(int length) {
    return static_cast<std::size_t>(std::min(length, 1 + 3 + (length == 2 ? 0 : digits(length - 1))));
}

}  // namespace render_size
