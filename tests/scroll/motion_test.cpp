/*
 * Checks the arithmetic behind scrolling text: which characters of an endlessly repeated message
 * show from a given position, how a position steps by one, and where a motion stands after a
 * number of frames. A message of length L has L + 1 positions, the last being its separator, so
 * text positions wrap modulo L + 1. The motion tests ask for the state after a frame count
 * directly, so no case depends on an earlier one.
 */
#include <gtest/gtest.h>

#include <string>

#include "scroll/cycle.h"
#include "scroll/motion.h"

using namespace pellivan;

TEST(CycleText, ShowsTheMessageThenOneSeparatorRepeated) {
    auto cycle = [](const std::string& message, int position, int count) {
        // Filled with '?' so that a cell cycle_text fails to write shows up in the comparison.
        std::string text(static_cast<std::size_t>(count), '?');
        cycle_text(message, position, count, text.data());
        return text;
    };
    // Built by count, since a "\0" literal would convert to an empty string.
    std::string sep(1, '\0');
    EXPECT_EQ(cycle("Hello", 0, 13), "Hello" + sep + "Hello" + sep + "H");
    EXPECT_EQ(cycle("Hello", 4, 8), "o" + sep + "Hello" + sep);
    EXPECT_EQ(cycle("Hello", 5, 3), sep + "He");
    EXPECT_EQ(cycle("X", 0, 5), "X" + sep + "X" + sep + "X");
    std::string long_text(100, 'a');
    long_text[99] = 'z';
    // Nine a's from 90 to 98, the z at 99, the separator at 100, then position 0 again: 12
    // characters.
    EXPECT_EQ(cycle(long_text, 90, 12), "aaaaaaaaaz" + sep + "a");
}

// With length 5, stepping back from 0 lands on the separator at 5, not on the last character at 4.
TEST(CyclePosition, WrapsThroughTheSeparator) {
    EXPECT_EQ(cycle_forward(4, 5), 5);
    EXPECT_EQ(cycle_forward(5, 5), 0);
    EXPECT_EQ(cycle_backward(0, 5), 5);
    EXPECT_EQ(cycle_backward(5, 5), 4);
    EXPECT_EQ(cycle_forward(0, 1), 1);
    EXPECT_EQ(cycle_forward(1, 1), 0);
}

// Forward positions start at 0 and backward ones at L-1, both modulo 6: row right after 5 frames
// is 4 - 5 = -1, which wraps to 5.
TEST(MotionAfter, StartsAndStepsEachModeAndDirection) {
    const int L = 5;  // cycle length 6
    struct Case {
        const char* name;
        ScrollMode mode;
        Direction direction;
        long frames;
        // second is compared only for the top-bottom, left-right and perimeter modes; elsewhere
        // its 0 is filler.
        int first, second;
    } cases[] = {
        {"row left starts at 0", ScrollMode::kRow, Direction::kLeft, 0, 0, 0},
        {"row left moves forward", ScrollMode::kRow, Direction::kLeft, 7, 1, 0},
        {"row right starts at L-1", ScrollMode::kRow, Direction::kRight, 0, 4, 0},
        {"row right moves backward", ScrollMode::kRow, Direction::kRight, 5, 5, 0},
        {"col right past many cycles", ScrollMode::kCol, Direction::kRight, 600, 4, 0},
        {"pauz alternate begins right", ScrollMode::kPause, Direction::kAlternate, 3, 1, 0},
        {"tb right: both L-1, backward", ScrollMode::kTopBottom, Direction::kRight, 1, 3, 3},
        {"tb left: both 0, forward", ScrollMode::kTopBottom, Direction::kLeft, 1, 1, 1},
        {"tb alternate: opposite ways", ScrollMode::kTopBottom, Direction::kAlternate, 2, 2, 2},
        {"lr alternate never turns", ScrollMode::kLeftRight, Direction::kAlternate, 163, 3, 1},
        {"peri right: a back, b forward", ScrollMode::kPerimeter, Direction::kRight, 2, 2, 2},
        {"peri left: a forward, b back", ScrollMode::kPerimeter, Direction::kLeft, 0, 0, 4},
        {"peri left after 2", ScrollMode::kPerimeter, Direction::kLeft, 2, 2, 2},
    };
    for (const Case& c : cases) {
        Motion m = motion_after(c.mode, c.direction, L, c.frames);
        EXPECT_EQ(m.first, c.first) << c.name;
        if (c.mode == ScrollMode::kTopBottom || c.mode == ScrollMode::kLeftRight || c.mode == ScrollMode::kPerimeter) {
            EXPECT_EQ(m.second, c.second) << c.name;
        }
    }
}

// Alternate moves right for 81 frames, then left for 81, and so on;
// the bar-less modes with one direction never turn.
TEST(MotionAfter, AlternateReversesAfterEvery81Frames) {
    const int L = 10;  // cycle length 11
    // Net steps to the right: 82 frames give 81 - 1 = 80, and 162 give 0.
    auto right_steps = [](long frames) {
        long steps = 0;
        for (long f = 0; f < frames; ++f) steps += (f / 81) % 2 == 0 ? 1 : -1;
        return steps;
    };
    for (ScrollMode mode : {ScrollMode::kRow, ScrollMode::kCol, ScrollMode::kPause, ScrollMode::kPerimeter}) {
        for (long frames : {80L, 81L, 82L, 100L, 162L, 163L, 300L}) {
            Motion m = motion_after(mode, Direction::kAlternate, L, frames);
            // C++ remainders keep the dividend's sign, hence the added 11: after 300 frames the
            // net is 24, 9 - 24 = -15 leaves -4, and the position is 7.
            long expected = ((L - 1 - right_steps(frames)) % 11 + 11) % 11;
            EXPECT_EQ(m.first, expected) << static_cast<int>(mode) << " after " << frames;
            if (mode == ScrollMode::kPerimeter) {
                EXPECT_EQ(m.second, (right_steps(frames) % 11 + 11) % 11) << "b after " << frames;
            }
        }
    }
    // The turn: the 81st move is the last to the right, the 82nd undoes it.
    EXPECT_EQ(motion_after(ScrollMode::kRow, Direction::kAlternate, L, 80).first,
              motion_after(ScrollMode::kRow, Direction::kAlternate, L, 82).first);
    // A fixed direction runs on past frame 81: 9 - 83 = -74 wraps to 3, where a turn would have
    // given 7.
    EXPECT_EQ(motion_after(ScrollMode::kRow, Direction::kRight, L, 83).first, ((L - 1 - 83) % 11 + 11) % 11);
}

// Rows run from 0 to 24. One direction wraps every 25 frames; alternate bounces with a period of
// 48, because neither end row is repeated, so frame 1000 is 40 into a period and gives row 8.
TEST(MotionAfter, RollingBarWrapsOrBounces) {
    struct Case {
        Direction direction;
        long frames;
        int row;
    } cases[] = {
        {Direction::kLeft, 0, 24},      {Direction::kLeft, 24, 0},      {Direction::kLeft, 25, 24},
        {Direction::kRight, 0, 0},      {Direction::kRight, 24, 24},    {Direction::kRight, 26, 1},
        {Direction::kAlternate, 24, 24}, {Direction::kAlternate, 25, 23}, {Direction::kAlternate, 48, 0},
        {Direction::kAlternate, 49, 1},  {Direction::kAlternate, 72, 24}, {Direction::kAlternate, 1000, 1000 % 48 > 24 ? 48 - 1000 % 48 : 1000 % 48},
    };
    for (const Case& c : cases)
        EXPECT_EQ(motion_after(ScrollMode::kRoll, c.direction, 7, c.frames).row, c.row)
            << static_cast<int>(c.direction) << " after " << c.frames;
}
