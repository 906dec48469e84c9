#include "platform/terminal/row_band.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/terminal/paint_estimate.h"

namespace {

constexpr int kRows = 25, kCols = 80;
constexpr int kMaxBands = 3;
// The farthest a band is looked for as moved: an animation moves a few rows
// a frame, and a farther move leaves too few rows in a band to be worth it.
constexpr int kMaxDistance = 4;
// Fewer bytes saved than this do not pay for the region, the scroll, the
// pen of the entering blanks and the cursor move after them.
constexpr int kMinGain = 24;

// Painting row `row` of next where the terminal shows row `from` of shown.
int row_cost(const uint8_t* shown, const uint8_t* known, const uint8_t* next, int from, int row) {
    const uint8_t* source = shown + from * kCols * 2;
    const uint8_t* target = next + row * kCols * 2;
    const uint8_t* source_known = known + from * kCols;
    return paint_estimate(target, [&](int col) {
        return source_known[col] && source[col * 2] == target[col * 2] && source[col * 2 + 1] == target[col * 2 + 1];
    });
}

// Painting row `row` of next where the terminal shows blanks in attr.
int blank_cost(const uint8_t* next, int row, uint8_t attr) {
    const uint8_t* target = next + row * kCols * 2;
    return paint_estimate(target, [&](int col) { return target[col * 2] == ' ' && target[col * 2 + 1] == attr; });
}

struct Candidate {
    BlockShift shift;
    int gain = kMinGain - 1;
};

// What moving each row by each distance saves, and what each row saves at
// most by any of them. A row counts in a band of another distance than its
// own best at a loss: it is kept out of a band where it does not belong,
// for the band that fits it.
struct RowGains {
    std::array<std::array<int, kRows>, 2 * kMaxDistance + 1> by_rows{};  // index rows + kMaxDistance
    std::array<int, kRows> most{};

    int in_band(int rows, int row) const {
        int gain = by_rows[static_cast<std::size_t>(rows + kMaxDistance)][static_cast<std::size_t>(row)];
        return gain < most[static_cast<std::size_t>(row)] ? gain - most[static_cast<std::size_t>(row)] : gain;
    }
};

// Cells of row `row` of next that row `from` of shown has, where known.
int row_matches(const uint8_t* shown, const uint8_t* known, const uint8_t* next, int from, int row) {
    const uint8_t* source = shown + from * kCols * 2;
    const uint8_t* target = next + row * kCols * 2;
    const uint8_t* source_known = known + from * kCols;
    int count = 0;
    for (int col = 0; col < kCols; ++col)
        count += (source_known[col] != 0) & (source[col * 2] == target[col * 2]) & (source[col * 2 + 1] == target[col * 2 + 1]);
    return count;
}

RowGains row_gains(const uint8_t* shown, const uint8_t* known, const uint8_t* next,
                   const std::array<int, kRows>& stay_cost) {
    // A row that a move leaves with next to no cell right is no band's:
    // it is counted as painted whole, which no move makes dearer.
    constexpr int kFewestMatches = 8;
    std::array<int, kRows> whole_cost{};
    for (int row = 0; row < kRows; ++row)
        whole_cost[row] = paint_estimate(next + row * kCols * 2, [](int) { return false; });
    RowGains gains;
    for (int rows = -kMaxDistance; rows <= kMaxDistance; ++rows) {
        if (rows == 0) continue;
        for (int row = 0; row < kRows; ++row) {
            int from = row + rows;
            if (from < 0 || from >= kRows) continue;
            bool moved_here = row_matches(shown, known, next, from, row) >= kFewestMatches;
            int gain = stay_cost[row] - (moved_here ? row_cost(shown, known, next, from, row) : whole_cost[row]);
            gains.by_rows[rows + kMaxDistance][row] = gain;
            gains.most[row] = std::max(gains.most[row], gain);
        }
    }
    return gains;
}

// What painting each row costs where blanks entered it in the colour of
// a near row (the entering edge of a region): the same for every band.
struct EnteringBlanks {
    static constexpr int kReach = kMaxDistance - 1;
    std::array<std::array<int, 2 * kReach + 1>, kRows> by_edge{};

    explicit EnteringBlanks(const uint8_t* next) {
        for (int edge = 0; edge < kRows; ++edge) {
            uint8_t attr = next[edge * kCols * 2 + 1];
            for (int covered = std::max(0, edge - kReach); covered <= std::min(kRows - 1, edge + kReach); ++covered)
                by_edge[edge][covered - edge + kReach] = blank_cost(next, covered, attr);
        }
    }
    int cost(int edge, int covered) const { return by_edge[edge][covered - edge + kReach]; }
};

// The best band moved by `rows` among the rows not yet used: every range of
// destination rows, with the rows that enter blank counted as well. Of two
// that gain alike, the one of fewer rows.
void best_band(const uint8_t* next, const std::array<int, kRows>& stay_cost, const EnteringBlanks& blanks,
               const RowGains& gains, const std::array<bool, kRows>& used, int rows, Candidate& best) {
    int moving = rows > 0 ? rows : -rows;
    // gain_before[r]: what moving rows 0..r-1 by `rows` gains, summed;
    // used_before[r]: how many of rows 0..r-1 an earlier band took.
    std::array<int, kRows + 1> gain_before{}, used_before{};
    // entering[r]: what the blanks entering a region whose entering edge is
    // row r gain over what the rows they cover show now.
    std::array<int, kRows> entering{};
    for (int row = 0; row < kRows; ++row) {
        gain_before[row + 1] = gain_before[row] + gains.in_band(rows, row);
        used_before[row + 1] = used_before[row] + used[row];
        for (int step = 0; step < moving; ++step) {
            int covered = rows > 0 ? row - step : row + step;
            if (covered >= 0 && covered < kRows) entering[row] += stay_cost[covered] - blanks.cost(row, covered);
        }
    }
    for (int first = 0; first < kRows; ++first) {
        for (int last = first; last < kRows; ++last) {
            // The region holds the destination rows and the rows that enter.
            int top = rows > 0 ? first : first - moving, bottom = rows > 0 ? last + moving : last;
            if (top < 0 || bottom >= kRows || used_before[bottom + 1] != used_before[top]) break;
            int entering_row = rows > 0 ? bottom : top;
            int gain = gain_before[last + 1] - gain_before[first] + entering[entering_row];
            bool fewer_rows = bottom - top < best.shift.last_row - best.shift.first_row;
            if (gain > best.gain || (gain == best.gain && fewer_rows))
                best = {{0, kCols - 1, rows, next[entering_row * kCols * 2 + 1], top, bottom}, gain};
        }
    }
}

}  // namespace

std::vector<BlockShift> find_row_bands(const uint8_t* shown_cells, const uint8_t* known_cells, const uint8_t* next) {
    // Nothing known: no row can be shown moved (the first frame of a run
    // that could not read the terminal back).
    if (std::memchr(known_cells, 1, kRows * kCols) == nullptr) return {};
    // Each band is found on the screen as the bands before it left it.
    const EnteringBlanks blanks(next);
    uint8_t shown[kRows * kCols * 2];
    uint8_t known[kRows * kCols];
    std::memcpy(shown, shown_cells, sizeof shown);
    std::memcpy(known, known_cells, sizeof known);
    std::array<bool, kRows> used{};
    std::vector<BlockShift> bands;
    while (bands.size() < kMaxBands) {
        std::array<int, kRows> stay_cost{};
        for (int row = 0; row < kRows; ++row) stay_cost[row] = row_cost(shown, known, next, row, row);
        RowGains gains = row_gains(shown, known, next, stay_cost);
        Candidate best;
        for (int distance = 1; distance <= kMaxDistance; ++distance)
            for (int rows : {distance, -distance}) best_band(next, stay_cost, blanks, gains, used, rows, best);
        if (best.gain < kMinGain) break;
        const BlockShift& band = best.shift;
        for (int row = band.first_row; row <= band.last_row; ++row) used[row] = true;
        apply_block_shift(shown, known, band, true);
        bands.push_back(band);
    }
    return bands;
}
