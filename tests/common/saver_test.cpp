/*
 * Runs the screen saver on the virtual PC and checks what it leaves in text memory, in the walk
 * record and on the virtual clock. saver_run calls the hook it is given before each step, so a
 * hook can look at the screen in mid-run; returning true ends the run, and otherwise a scripted
 * key does. The run tests start from reset, so that nothing carries over from an earlier run.
 * saver_move and saver_burst are also tried alone, on walks that the test fills in itself, and the
 * random generator is held to fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "common/cursor.h"
#include "common/key.h"
#include "common/random.h"
#include "common/saver.h"
#include "common/screen.h"
#include "platform/pc/pc.h"
#include "support/test_machine.h"

namespace {

// Virtual time that one spinner step takes; five seconds hold about 227 of them.
constexpr uint64_t kSpinStepUs = 22016;
// Virtual time for one distance of a burst. It is nearly three spinner steps long, which lets a
// test recognise a burst by the clock alone.
constexpr uint64_t kBurstStepUs = 62500;

// A screen where every cell differs from its neighbours in character and attribute.
void fill_pattern() {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            screen_put_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col),
                            static_cast<uint16_t>(((row * 7 + col) & 0xFF) << 8 | ((row + col * 3) & 0xFF)));
}

std::vector<uint8_t> page() { return std::vector<uint8_t>(pc_page0(), pc_page0() + 4000); }

bool cursor_hidden() { return (bios_cursor().start & 0x20) != 0; }

// The order matters: screen_select goes by the video mode it finds, so the machine has to be reset
// before it.
void reset(const std::string& keys = "") {
    test_machine_reset(keys);
    screen_select();
    saver_reset();
}

using Cells = std::set<std::pair<int, int>>;

Cells cells_holding(uint16_t value) {
    Cells found;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            if (screen_get_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col)) == value) found.insert({row, col});
    return found;
}

}  // namespace

TEST(SaverRun, RestoresTheScreenExactlyAndSwallowsOnlyTheEndingKey) {
    for (bool cursor_visible : {true, false}) {
        reset("<wait 5s>xy");
        fill_pattern();
        cursor_move(7, 9);
        std::vector<uint8_t> before = page();
        SaverSpin spin;
        bool blank_while_running = true;
        bool cursor_hidden_while_running = true;
        int looks = 0;
        saver_run(spin, cursor_visible, 12, [&] {
            ++looks;
            Cells blanks = cells_holding(0x0720);
            // Spinner and five dots make six cells that are not blank; the 7 leaves one to spare.
            blank_while_running &= blanks.size() >= 2000 - 7;  // spinner and five dots at most
            cursor_hidden_while_running &= cursor_hidden();
            return false;
        });
        EXPECT_EQ(page(), before) << "cursor flag " << cursor_visible;
        EXPECT_TRUE(blank_while_running);
        // The variable turns false at the first look that finds the cursor showing. With the flag
        // set the cursor must be hidden at every look, and without it the saver must not have
        // hidden the cursor throughout.
        EXPECT_EQ(cursor_hidden_while_running, cursor_visible);
        EXPECT_FALSE(cursor_hidden());
        EXPECT_EQ(bios_cursor().row, 7);
        EXPECT_EQ(bios_cursor().col, 9);
        // About five seconds of spinner steps, then the key: x is gone, y is next.
        EXPECT_NEAR(looks, 5'000'000 / kSpinStepUs, 30);
        EXPECT_EQ(key_poll() & 0xFF, 'y');
        EXPECT_EQ(key_poll(), 0);
    }
}

TEST(SaverRun, StopHookEndsItAndLeavesKeysAlone) {
    reset("<wait 1s>k");
    fill_pattern();
    std::vector<uint8_t> before = page();
    SaverSpin spin;
    int looks = 0;
    saver_run(spin, false, 0, [&] { return ++looks == 40; });
    EXPECT_EQ(looks, 40);
    EXPECT_EQ(page(), before);
    // The hook is asked before each step, so the fortieth look ends the run after 39 steps, with
    // the phase at 3.
    EXPECT_EQ(spin.phase, 39 % 4) << "39 spinner steps ran";
    // key_wait, not key_poll, because k may still be on its way: 39 steps of 22016 us come to
    // about 0.86 s, short of the scripted second.
    EXPECT_EQ(key_wait() & 0xFF, 'k');
}

TEST(SaverRun, ActivationsInTheSameMinuteStartAtTheSamePlace) {
    auto first_place = [](uint8_t minute) {
        reset("<wait 1s>x");
        SaverSpin spin;
        std::pair<int, int> place{-1, -1};
        saver_run(spin, false, minute, [&] {
            if (place.first < 0) place = {saver_walk().walker.row, saver_walk().walker.col};
            return false;
        });
        return place;
    };
    std::pair<int, int> a = first_place(17);
    EXPECT_GE(a.first, 0);
    EXPECT_LT(a.first, 25);
    EXPECT_LT(a.second, 80);
    EXPECT_EQ(first_place(17), a);
    std::set<std::pair<int, int>> places;
    for (uint8_t minute = 0; minute < 60; minute += 6) places.insert(first_place(minute));
    EXPECT_GT(places.size(), 5u) << "the minute moves the start";
}

// Follows one activation step by step: spinner characters and colours, the
// dot left behind when the walker moves on, and the trail. A dot stays until
// its cell is erased; each move erases the cell of the dot dropped five moves
// before, and a burst wipes them all.
TEST(SaverRun, SpinnerStepsColoursAndKeepsTheLastFiveDots) {
    reset("<wait 30s>x");
    SaverSpin spin;
    const char spinner[4] = {'|', '/', '\xC4', '\\'};
    // Cells where dots were dropped, oldest first; the five slots of a fresh
    // run hold (0, 0).
    std::vector<std::pair<int, int>> dropped(5, {0, 0});
    std::size_t first_after_burst = 5;  // the placeholders only erase
    std::pair<int, int> where{-1, -1};
    int step = 0;
    int bursts = 0;
    uint64_t last_us = clock_now_us();
    saver_run(spin, false, 3, [&] {
        std::pair<int, int> now{saver_walk().walker.row, saver_walk().walker.col};
        if (step > 0) {
            // This look comes after step s and before the next one, while where and last_us still
            // hold what the previous look saw.
            int s = step - 1;  // the step just taken
            uint16_t cell = screen_get_cell(static_cast<uint8_t>(where.first), static_cast<uint8_t>(where.second));
            // A place lasts 28 steps, four characters in each of seven colours from 0x09 to 0x0F;
            // step 26 gives 0x09 + 6. The walker moves on in the last step, where s % 28 is 27.
            if (s % 28 != 27) {
                EXPECT_EQ(now, where) << "step " << s;
                EXPECT_EQ(static_cast<char>(cell & 0xFF), spinner[s % 4]) << "step " << s;
                EXPECT_EQ(cell >> 8, 0x09 + (s % 28) / 4) << "step " << s;
            } else {
                // A plain step takes 22016 us, and a burst adds at least 62500 us to it, so a
                // limit of 44032 us separates the two.
                bool burst = clock_now_us() - last_us > 2 * kSpinStepUs;
                EXPECT_EQ(cell, burst ? 0x0720 : 0x07F9) << "dot left at step " << s;
                EXPECT_LE(std::abs(now.first - where.first), 1);
                EXPECT_LE(std::abs(now.second - where.second), 1);
                EXPECT_EQ(spin.color, 0x09);
                dropped.push_back(where);
                std::size_t n = dropped.size() - 1;
                if (burst) {
                    ++bursts;
                    // Points past the newest dot, so the loop below runs zero times right after a
                    // burst and no dot is expected on the screen.
                    first_after_burst = n + 1;
                }
                Cells expected;
                for (std::size_t j = std::max(n - 4, first_after_burst); j <= n; ++j) {
                    bool erased = false;
                    // The move that drops dot e + 5 erases the cell of dot e. A dot is therefore
                    // lost early if the walk crossed its cell before: with n = 10, dot 8 goes if
                    // it shares a cell with dot 3, 4 or 5. j starts at 5 or later, so the unsigned
                    // j - 5 cannot wrap.
                    for (std::size_t e = j - 5; e <= n - 5; ++e) erased |= dropped[e] == dropped[j];
                    if (!erased) expected.insert(dropped[j]);
                }
                EXPECT_EQ(cells_holding(0x07F9), expected) << "after move " << n - 4;
            }
        }
        where = now;
        last_us = clock_now_us();
        ++step;
        return false;
    });
    // Forty moves take 1120 steps or about 24.7 s, which leaves some of the 30 s for bursts.
    EXPECT_GT(step, 28 * 40) << "forty moves and more";
    EXPECT_GT(bursts, 0) << "a seed whose walk also shows a burst";
}

// An edge holds back only the coordinate that would leave the screen, and the previous direction
// is replaced by one for that edge: 4 at the bottom, 5 at the top, 6 on the left, 7 on the right.
// In a corner the column's edge wins, so bottom right gives 7 and not 4.
TEST(SaverMove, StepsAndTurnsAtTheEdges) {
    struct Case {
        const char* name;
        uint16_t row, col;
        int direction;
        uint16_t new_row, new_col;
        int previous;
    } cases[] = {
        {"inside, down-left", 10, 10, 2, 11, 9, 2},
        {"inside, right", 10, 10, 6, 10, 11, 6},
        {"bottom row, down-right", 24, 30, 0, 24, 31, 4},
        {"top row, up", 0, 30, 4, 0, 30, 5},
        {"top-left corner, up-left", 0, 0, 1, 0, 0, 6},
        {"right column, right", 12, 79, 6, 12, 79, 7},
        {"left column, down-left", 12, 0, 2, 13, 0, 6},
        {"bottom-right corner, down-right", 24, 79, 0, 24, 79, 7},
        {"top-right corner, up-right", 0, 79, 3, 0, 79, 7},
    };
    for (const Case& c : cases) {
        SaverWalk walk{};
        walk.walker = {c.row, c.col};
        // No case expects 3, so a walk whose previous direction was left unwritten fails.
        walk.previous_direction = 3;
        saver_move(walk, c.direction);
        EXPECT_EQ(walk.walker.row, c.new_row) << c.name;
        EXPECT_EQ(walk.walker.col, c.new_col) << c.name;
        EXPECT_EQ(walk.previous_direction, c.previous) << c.name;
    }
}

// The number of distances is the gap to the nearest edge: row 20 is 24 - 20 = 4 rows from the
// bottom, and column 76 is 79 - 76 = 3 from the right.
TEST(SaverBurst, RunsUntilTheNextDistanceLeavesTheScreen) {
    struct Case {
        uint16_t row, col;
        int distances;
    } cases[] = {
        {3, 40, 3}, {12, 40, 12}, {20, 40, 4}, {12, 5, 5}, {12, 76, 3}, {1, 1, 1},
        {0, 40, 0}, {5, 0, 0},    {0, 0, 0},
    };
    for (const Case& c : cases) {
        reset();
        screen_fill(0x70, 'x');
        SaverWalk walk{};
        walk.trail[0] = {2, 2};
        walk.trail[3] = {20, 70};
        uint64_t start = clock_now_us();
        saver_burst(walk, c.row, c.col);
        EXPECT_EQ((clock_now_us() - start) / kBurstStepUs, static_cast<uint64_t>(c.distances))
            << c.row << "," << c.col;
        if (c.distances == 0) {
            EXPECT_EQ(cells_holding(0x70 << 8 | 'x').size(), 2000u) << "no burst on row 0 or column 0";
            continue;
        }
        // Every cell the sparks reached, the centre and the six trail cells
        // are blank; nothing else (the next distance included) was touched.
        int r = c.row, col = c.col;
        // Only two trail slots were set; the other four are still (0, 0) from the empty walk,
        // which is why the top-left cell is blanked too.
        Cells expected{{r, col}, {2, 2}, {20, 70}, {0, 0}};
        for (int k = 1; k <= c.distances; ++k)
            for (auto [dr, dc] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                expected.insert({r + dr * k, col + dc * k});
        EXPECT_EQ(cells_holding(0x0720), expected) << r << "," << col;
    }
}

TEST(SaverRandom, FixedSeedGivesTheSameSequenceEverywhere) {
    // The classic generator's first numbers for seed 1, as every C library
    // with the textbook rand() gives them.
    random_seed(1);
    EXPECT_EQ(random_next(), 16838);
    EXPECT_EQ(random_next(), 5758);
    EXPECT_EQ(random_next(), 10113);
    random_seed(1);
    EXPECT_EQ(random_below(25), 16838 % 25);
}
