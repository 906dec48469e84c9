/*
 * Reads the arguments shared by the run options into a CellRun and applies one of four effects to
 * its cells. cell_run_parse moves a single position through the argument slots, and cell_run_apply
 * turns each step into a screen index, reads the old cell, writes the new one and answers the
 * errorlevel.
 */
#include "job/cell_run.h"

#include "common/number.h"
#include "common/screen.h"
#include "job/arguments.h"

namespace skeldon {

namespace {

// Also the number of cells on the screen, which is how cell_run_apply uses it to stop a run.
constexpr int kMaxHorizontal = kScreenRows * kScreenCols;
constexpr int kMaxVertical = kScreenRows;

bool direction_letter(const char* text, bool* vertical) {
    char c = text[0];
    if (c == 'H' || c == 'h' || c == 'V' || c == 'v') {
        *vertical = c == 'V' || c == 'v';
        return true;
    }
    return false;
}

// Screen index (row * 80 + column) of the i-th cell of the run.
int run_index(const CellRun& run, int i) {
    // Row 2, column 78 starts at 238; two horizontal steps reach 240, which is row 3, column 0.
    int start = run.row * kScreenCols + run.col;
    return run.vertical ? start + i * kScreenCols : start + i;
}

}  // namespace

bool cell_run_parse(const char* const* args, int count, uint8_t top_left, CellRun* run) {
    ArgumentList list{args, count};
    int at = 0;
    *run = CellRun{};
    run->colour = colour_argument(list, &at, top_left);
    bool directed = direction_letter(list.at(at), &run->vertical);
    if (directed) ++at;
    int row = number_parse(list.at(at++));
    int col = number_parse(list.at(at++));
    if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) return false;
    run->row = static_cast<uint8_t>(row);
    run->col = static_cast<uint8_t>(col);
    if (directed && list.has(at)) {
        run->count = number_parse(list.at(at));
        // A count of 0 passes and gives an empty run.
        if (run->count < 0 || run->count > (run->vertical ? kMaxVertical : kMaxHorizontal)) return false;
    }
    ++at;  // the count slot, read or passed over
    if (!list.has(at)) return true;
    const char* character = list.at(at);
    int code = static_cast<uint8_t>(character[0]);
    // A leading + marks a character code, so +65 is read as a number, while 65 gives its first
    // character, the digit 6.
    if (character[0] == '+') {
        code = number_parse(character);
        if (code > 255) return false;
    }
    run->cell = static_cast<uint16_t>(run->colour << 8 | (code & 0xFF));
    return true;
}

int cell_run_apply(const CellRun& run, RunEffect effect, uint8_t mask) {
    uint8_t line = run.vertical ? kLineVertical : kLineHorizontal;
    int last_char = 0;
    for (int i = 0; i < run.count; ++i) {
        int index = run_index(run, i);
        // The index only grows, so the first one past the screen ends the run: a vertical run from
        // row 24 touches one cell.
        if (index >= kMaxHorizontal) break;
        uint8_t row = static_cast<uint8_t>(index / kScreenCols), col = static_cast<uint8_t>(index % kScreenCols);
        uint16_t cell = screen_get_cell(row, col);
        uint8_t ch = cell & 0xFF, attr = cell >> 8;
        switch (effect) {
            case RunEffect::kXorAttr: cell = static_cast<uint16_t>((attr ^ mask) << 8 | ch); break;
            case RunEffect::kSetAttr: cell = static_cast<uint16_t>(run.colour << 8 | ch); break;
            case RunEffect::kSetCell: cell = run.cell; break;
            case RunEffect::kLine: cell = static_cast<uint16_t>(run.colour << 8 | line); break;
        }
        screen_put_cell(row, col, cell);
        // Answered only for kXorAttr, which keeps the character, so the old one is also the new
        // one.
        last_char = ch;
    }
    switch (effect) {
        case RunEffect::kXorAttr: return last_char;
        case RunEffect::kSetAttr: return run.colour;
        case RunEffect::kSetCell: return run.cell & 0xFF;
        case RunEffect::kLine: return line;
    }
    return 0;
}

}  // namespace skeldon
