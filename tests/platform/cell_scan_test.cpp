#include "platform/terminal/cell_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace cell_scan;

namespace {

int plain_first_set(const std::vector<uint8_t>& marks, int from, int to) {
    while (from < to && marks[static_cast<std::size_t>(from)] == 0) ++from;
    return from;
}

int plain_first_clear(const std::vector<uint8_t>& marks, int from, int to) {
    while (from < to && marks[static_cast<std::size_t>(from)] != 0) ++from;
    return from;
}

int plain_run_end(const std::vector<uint8_t>& cells, int from, int to) {
    auto at = [&](int cell, int byte) { return cells[static_cast<std::size_t>(cell * 2 + byte)]; };
    int cell = from + 1;
    while (cell < to && at(cell, 0) == at(from, 0) && at(cell, 1) == at(from, 1)) ++cell;
    return cell;
}

}  // namespace

// Every stretch [from, to) of one row, in arrays whose last row ends the
// array (so a short last step reads only the eight bytes before `to`), with
// sparse, dense and run-heavy contents: the word steps agree with the loops.
TEST(CellScan, WordStepsFindWhatPlainLoopsFind) {
    constexpr int kCells = 2000;
    std::mt19937 rng(7);
    for (int fill : {2, 10, 60, 99}) {  // percent of marks set, or of cells that change
        std::vector<uint8_t> marks(kCells), cells(kCells * 2);
        for (uint8_t& mark : marks) mark = static_cast<int>(rng() % 100) < fill ? 1 : 0;
        for (int cell = 0; cell < kCells; ++cell) {
            bool change = cell == 0 || static_cast<int>(rng() % 100) < fill;
            cells[static_cast<std::size_t>(cell * 2)] = change ? static_cast<uint8_t>('a' + rng() % 3) : cells[static_cast<std::size_t>(cell * 2 - 2)];
            cells[static_cast<std::size_t>(cell * 2 + 1)] = change ? static_cast<uint8_t>(rng() % 2) : cells[static_cast<std::size_t>(cell * 2 - 1)];
        }
        for (int row_start : {0, 80, kCells - 80}) {
            for (int from = row_start; from < row_start + 80; ++from) {
                for (int to = from; to <= row_start + 80; ++to) {
                    ASSERT_EQ(first_set(marks.data(), from, to), plain_first_set(marks, from, to)) << from << ' ' << to;
                    ASSERT_EQ(first_clear(marks.data(), from, to), plain_first_clear(marks, from, to)) << from << ' ' << to;
                    if (to > from) {
                        ASSERT_EQ(run_end(cells.data(), from, to), plain_run_end(cells, from, to)) << from << ' ' << to;
                    }
                }
            }
        }
    }
}

// Arrays shorter than a word are read byte by byte, never before their start.
TEST(CellScan, ShortArraysAreScannedInPlace) {
    std::vector<uint8_t> marks = {0, 0, 1, 1, 0};
    EXPECT_EQ(first_set(marks.data(), 0, 5), 2);
    EXPECT_EQ(first_clear(marks.data(), 2, 5), 4);
    EXPECT_EQ(first_set(marks.data(), 4, 5), 5);
    std::vector<uint8_t> cells = {'x', 7, 'x', 7, 'x', 7, 'y', 7};
    EXPECT_EQ(run_end(cells.data(), 0, 4), 3);
    EXPECT_EQ(run_end(cells.data(), 0, 2), 2);
}

// A walk over the set marks of a word, its first `count` marks kept, visits
// each of those marks once and in order: every pattern of eight marks.
TEST(CellScan, AWordsSetMarksAreVisitedInOrder) {
    for (int pattern = 0; pattern < 256; ++pattern) {
        uint8_t marks[8];
        for (int bit = 0; bit < 8; ++bit) marks[bit] = pattern >> bit & 1;
        for (int count = 0; count <= 9; ++count) {
            std::vector<int> walked, plain;
            for (uint64_t word = load(marks) & first_bytes_mask(count); word != 0; word = without_first_nonzero_byte(word))
                walked.push_back(first_nonzero_byte(word));
            for (int at = 0; at < std::min(count, 8); ++at)
                if (marks[at]) plain.push_back(at);
            ASSERT_EQ(walked, plain) << "pattern " << pattern << ", count " << count;
        }
    }
}
