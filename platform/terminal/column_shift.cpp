/*
 * Finds columns of the 80 by 25 text screen that a vertical scroll would bring closer to the next
 * frame, so that fewer cells need redrawing. find_column_shifts scores each column alone and joins
 * equal neighbours into strips, and widest_shift_as_full_width can turn the commonest scroll into
 * one for all columns. apply_block_shift makes the same move in the shown and known arrays, which
 * must match what the terminal then displays. Positive rows move content up, negative rows down.
 */
#include "platform/terminal/column_shift.h"

namespace {

constexpr int kRows = 25, kCols = 80;
// Fewer cells saved than this do not pay for the margins and the scroll.
constexpr int kMinGain = 8;

bool same(const uint8_t* a, int cell_a, const uint8_t* b, int cell_b) {
    return a[cell_a * 2] == b[cell_b * 2] && a[cell_a * 2 + 1] == b[cell_b * 2 + 1];
}

// The cells of column col that would show right after scrolling it by rows.
int matches_after(const uint8_t* shown, const uint8_t* next, int col, int rows) {
    int count = 0;
    for (int row = 0; row < kRows; ++row) {
        // After the scroll, a row shows what stood rows further down: with rows 1, row 0 is
        // compared with old row 1, and row 24 has no source.
        int from = row + rows;
        if (from < 0 || from >= kRows) continue;
        count += same(shown, from * kCols + col, next, row * kCols + col) ? 1 : 0;
    }
    return count;
}

// The best scroll of one column (0: none worth it).
int best_rows(const uint8_t* shown, const uint8_t* known, const uint8_t* next, const uint8_t* ours, int col) {
    int stay = 0;
    for (int row = 0; row < kRows; ++row) {
        int cell = row * kCols + col;
        // One cell that is not ours or not known rules out the whole column, since a scroll moves
        // all of its rows.
        if (!ours[cell] || !known[cell]) return 0;
        stay += same(shown, cell, next, cell) ? 1 : 0;
    }
    if (kRows - stay < kMinGain) return 0;
    // A scroll has to beat this count, so it must win at least kMinGain cells over staying put:
    // with 10 right already, it needs 18.
    int best = 0, best_count = stay + kMinGain - 1;
    // No scroll can make more cells right than the next frame has
    // characters the column shows somewhere: most changed columns stop here.
    uint64_t shown_chars[4] = {};
    for (int row = 0; row < kRows; ++row) {
        uint8_t ch = shown[(row * kCols + col) * 2];
        // A set of 256 bits: the top two bits of the character pick the word, the low six the bit.
        shown_chars[ch >> 6] |= uint64_t{1} << (ch & 63);
    }
    int found = 0;
    for (int row = 0; row < kRows; ++row) {
        uint8_t ch = next[(row * kCols + col) * 2];
        found += (shown_chars[ch >> 6] >> (ch & 63)) & 1;
    }
    if (found <= best_count) return 0;
    // A scroll by distance keeps only 25 - distance rows, so longer ones cannot beat the best.
    // With best_count at 17 the last distance tried is 7, which can match 18 cells.
    for (int distance = 1; distance < kRows - best_count; ++distance) {
        for (int rows : {distance, -distance}) {
            int count = matches_after(shown, next, col, rows);
            if (count > best_count) best = rows, best_count = count;
        }
    }
    return best;
}

}  // namespace

std::vector<BlockShift> find_column_shifts(const uint8_t* shown, const uint8_t* known, const uint8_t* next,
                                            const uint8_t* ours, int cols) {
    std::vector<BlockShift> shifts;
    for (int col = 0; col < cols && col < kCols; ++col) {
        int rows = best_rows(shown, known, next, ours, col);
        if (rows == 0) continue;
        // Rows enter at the bottom when content moves up and at the top when it moves down; the
        // next frame's attribute there colours the blanks.
        int entering_row = rows > 0 ? kRows - 1 : 0;
        uint8_t attr = next[(entering_row * kCols + col) * 2 + 1];
        if (!shifts.empty() && shifts.back().last_col == col - 1 && shifts.back().rows == rows &&
            shifts.back().entering_attr == attr) {
            shifts.back().last_col = col;
            continue;
        }
        shifts.push_back({col, col, rows, attr});
    }
    return shifts;
}

BlockShift widest_shift_as_full_width(const std::vector<BlockShift>& shifts) {
    BlockShift widest;
    // Starting at 19 means that a scroll needs at least 20 columns to qualify.
    int widest_columns = kCols / 4 - 1;
    for (const BlockShift& candidate : shifts) {
        // Strips with the same scroll add up even when they do not touch: two of 12 columns count
        // as 24.
        int columns = 0;
        for (const BlockShift& s : shifts)
            if (s.rows == candidate.rows) columns += s.last_col - s.first_col + 1;
        if (columns > widest_columns) widest = candidate, widest_columns = columns;
    }
    if (widest.rows == 0) return widest;
    widest.first_col = 0;
    widest.last_col = kCols - 1;
    return widest;
}

void apply_block_shift(uint8_t* shown, uint8_t* known, const BlockShift& shift, bool blank_known) {
    int height = shift.last_row - shift.first_row + 1;
    for (int col = shift.first_col; col <= shift.last_col; ++col) {
        for (int step = 0; step < height; ++step) {
            // Never reads a cell already moved.
            int row = shift.rows > 0 ? shift.first_row + step : shift.last_row - step;
            int from = row + shift.rows, cell = row * kCols + col;
            // Rows whose source lies outside the block become blanks: in a block of rows 0 to 24
            // with rows 2, these are rows 23 and 24.
            if (from >= shift.first_row && from <= shift.last_row) {
                int source = from * kCols + col;
                shown[cell * 2] = shown[source * 2];
                shown[cell * 2 + 1] = shown[source * 2 + 1];
                known[cell] = known[source];
            } else {
                shown[cell * 2] = ' ';
                shown[cell * 2 + 1] = shift.entering_attr;
                // The caller decides whether the entering blanks can be relied on; a 0 here makes
                // best_rows refuse the column until the cell is known again.
                known[cell] = blank_known ? 1 : 0;
            }
        }
    }
}
