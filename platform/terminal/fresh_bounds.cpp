// The fewest bytes each fresh candidate can take: the renderer composes a
// repaint, or a clear and paint, only where the diff is longer than this.
#include <algorithm>
#include <array>

#include "platform/frame_path.h"
#include "platform/terminal/cell_scan.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/sequence_size.h"

using namespace cell_scan;
using namespace render_size;

std::size_t Renderer::repaint_lower_bound(const RenderFrame& frame) const {
    std::array<uint8_t, kRenderCells> ours{};
    written_marks(frame.written.data(), ours.data(), kRenderCells);
    return repaint_lower_bound(frame, ours.data());
}

// The fewest bytes the clear-and-paint candidate can take, as compose()
// moves and paints after the clear: a diff no longer than this cannot lose
// to it. Every non-blank cell that is ours is painted: each run of equal
// cells takes a byte a cell or a REP; a gap of g cells between two cells of
// a row g bytes or a CSI C; reaching a row a CR LF (the first row: a CUP),
// and its first cell past column 0 a cursor move besides; the first pen and
// each change of pen between cells painted one after the other CSI m at
// least.
BATKIT_FRAME_PATH std::size_t Renderer::clear_and_paint_lower_bound(const RenderFrame& f, const uint8_t* ours) const {
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    auto gap_cost = [&](int gap) { return std::min(gap, gap == 1 ? 3 : 3 + digits(gap)); };
    std::size_t painted = 0;
    bool first_row = true;
    int last_attr = -1;
    for (int row = 0; row < rows; ++row) {
        int last_painted = -1, run = 0;
        for (int col = 0; col < cols; ++col) {
            int cell = row * kCols + col;
            if (col + 8 <= cols && eight_clear(ours + cell)) {
                col += 7;
                continue;
            }
            uint8_t ch = f.cells[cell * 2], attr = f.cells[cell * 2 + 1];
            if (!ours[cell] || erasable(ch, attr)) continue;
            bool repeats = last_painted == col - 1 && col > 0 && f.cells[cell * 2 - 2] == ch && f.cells[cell * 2 - 1] == attr;
            if (repeats) {
                ++run;
                last_painted = col;
                continue;
            }
            painted += run_cost(run);
            if (last_painted >= 0) painted += static_cast<std::size_t>(gap_cost(col - last_painted - 1));
            else painted += first_row ? 3 : col == 0 ? 2 : 4;
            if (pen_changes(attr, last_attr)) painted += 3;
            first_row = false;
            last_attr = attr;
            last_painted = col;
            run = 1;
        }
        painted += run_cost(run);
    }
    return painted;
}

// The fewest bytes a repaint can take, as compose() makes it knowing no
// cell, cursor or pen. Every cell that is ours needs paint, and nothing can
// paint or erase through a cell that is not, so each stretch of ours cells
// in a row is entered with a cursor move of its own: a CUP (the first, and
// the first of a row past column 0), a CR LF (a row's first at column 0), or
// a CSI C from the stretch before. In a stretch, each run of equal cells
// takes a byte a cell or a REP; blanks before a painted cell take spaces,
// or an erase and a move past them (6 bytes at least); blanks at a
// stretch's end spaces or an erase, counted once something is painted after
// them (else one erase to the end of the screen may take them all). The
// first pen and each change of pen between painted cells take CSI m at least.
BATKIT_FRAME_PATH std::size_t Renderer::repaint_lower_bound(const RenderFrame& f, const uint8_t* ours) const {
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    // The last cell that is ours and no blank: an erase to the end of the
    // screen started before it cannot be.
    int last_painted = -1;
    for (int cell = rows * kCols - 1; cell >= 0 && last_painted < 0; --cell)
        if (ours[cell] && cell % kCols < cols && !erasable(f.cells[cell * 2], f.cells[cell * 2 + 1])) last_painted = cell;
    std::size_t bytes = 0, owed = 0;
    bool first = true, row_before_ends_ours = false;
    int last_attr = -1;
    for (int row = 0; row < rows; ++row) {
        int first_cell = row * kCols, stretch_end = -1;  // end of the row's stretch before, -1: none yet
        const uint8_t* row_ours = ours + first_cell;
        for (int col = first_set(row_ours, 0, cols); col < cols;) {
            int end = first_clear(row_ours, col, cols);
            std::size_t entry = 0;
            if (first) entry = cursor_to_size(row, col);
            else if (stretch_end >= 0) entry = std::min(csi_size(col - stretch_end), cursor_to_size(row, col));
            else if (col > 0) entry = cursor_to_size(row, col);
            // A row's first stretch at column 0 goes on from the row before
            // when that ended in ours cells: an erase there may have taken it.
            else if (!row_before_ends_ours || first_cell <= last_painted) entry = 2;
            if (entry > 0) bytes += entry + owed, owed = 0;
            first = false;
            for (int c = col; c < end;) {
                const uint8_t* at = f.cells + (first_cell + c) * 2;
                int run = run_end(f.cells, first_cell + c, first_cell + end) - (first_cell + c);
                if (erasable(at[0], at[1])) {
                    while (c + run < end && erasable(at[run * 2], at[run * 2 + 1])) ++run;
                    if (c + run < end) bytes += std::min<std::size_t>(run_cost(run), 6);
                    else owed += std::min<std::size_t>(run_cost(run), 3);
                } else {
                    bytes += run_cost(run) + owed, owed = 0;
                    uint8_t attr = at[1];
                    if (pen_changes(attr, last_attr)) bytes += 3;
                    last_attr = attr;
                }
                c += run;
            }
            stretch_end = end;
            col = first_set(row_ours, end, cols);
        }
        row_before_ends_ours = cols > 0 && ours[first_cell + cols - 1];
    }
    return bytes;
}
