// Frames drawn in-process on the virtual PC: what a single frame puts on
// the screen, and which cell gives the message its colour.
#include <gtest/gtest.h>

#include "common/screen.h"
#include "scroll/display.h"
#include "support/test_machine.h"

using namespace pellivan;

namespace {

// The colour keeps Plan's default, which display_attribute takes as "none given", so a test that
// wants a fixed colour sets it afterwards.
Plan plan_for(ScrollMode mode, const std::string& message, int line = 0) {
    Plan plan;
    plan.action = Action::kShow;
    plan.mode = mode;
    plan.message = message;
    plan.line = line;
    return plan;
}

// Every cell gets its own attribute: row * 80 + column, low 8 bits.
void screen_pattern_attrs() {
    // The attribute goes in the high byte of the cell word and '.' in the low byte. Row 3, column
    // 0 gets 240; row 24, column 0 gets 1920 & 0xFF = 128.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            screen_put_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col),
                            static_cast<uint16_t>(((row * 80 + col) & 0xFF) << 8 | '.'));
}

}  // namespace

TEST(DisplayAttribute, ReadsTheCellTheModeLooksAtUnlessAColourIsGiven) {
    struct Case {
        ScrollMode mode;
        int line;
        int row, col;
    } cases[] = {
        {ScrollMode::kRow, 3, 3, 0},         {ScrollMode::kRow, 0, 0, 0},
        {ScrollMode::kCol, 5, 0, 5},         {ScrollMode::kTopBottom, 0, 0, 24},
        {ScrollMode::kLeftRight, 0, 0, 79},  {ScrollMode::kPerimeter, 0, 0, 0},
        {ScrollMode::kRoll, 0, 0, 0},        {ScrollMode::kPause, 24, 24, 0},
    };
    test_machine_reset();
    screen_select();
    // Drawn once for all the cases, which works because asking for the attribute must not change
    // the screen.
    screen_pattern_attrs();
    for (const Case& c : cases) {
        Plan plan = plan_for(c.mode, "Hi", c.line);
        EXPECT_EQ(display_attribute(plan), (c.row * 80 + c.col) & 0xFF) << static_cast<int>(c.mode);
        // 0x4E is 78, a value that none of the cells listed above holds, so a result read from the
        // screen could not pass for the given colour.
        plan.colour = 0x4E;
        EXPECT_EQ(display_attribute(plan), 0x4E) << static_cast<int>(c.mode);
    }
}

// Below 80 characters the expected start is (82 - length) / 2 rounded down: 5 gives 38, 78 gives
// 2, 79 gives 1. From 80 on the message starts at column 0 and is cut at the right edge.
TEST(DisplayFrameDraw, RollingBarCentresTheMessageOnALine) {
    struct Case {
        int length;
        int col;  // where the message starts
    } cases[] = {{1, 40}, {5, 38}, {78, 2}, {79, 1}, {80, 0}, {100, 0}};
    for (const Case& c : cases) {
        test_machine_reset();
        screen_select();
        std::string message;
        // Running letters make a message that is shifted by a column differ from the expected
        // text; one repeated letter could hide that.
        for (int i = 0; i < c.length; ++i) message += static_cast<char>('A' + i % 26);
        Motion motion;
        motion.row = 7;
        display_frame_draw(plan_for(ScrollMode::kRoll, message), 0x1E, motion);
        std::string row = test_row_text(7);
        int shown = std::min(c.length, 80);
        EXPECT_EQ(row.substr(static_cast<std::size_t>(c.col), static_cast<std::size_t>(shown)), message.substr(0, static_cast<std::size_t>(shown))) << c.length;
        EXPECT_EQ(row.substr(0, static_cast<std::size_t>(c.col)), std::string(static_cast<std::size_t>(c.col), '\xC4')) << c.length;
        std::size_t after = static_cast<std::size_t>(c.col + shown);
        // For 80 and 100 characters, after is 80, the length of the row. substr accepts that
        // position and gives an empty string, so the check still holds with no bar left.
        EXPECT_EQ(row.substr(after), std::string(80 - after, '\xC4')) << c.length;
        EXPECT_EQ(test_attr(7, 0), 0x1E);
        EXPECT_EQ(test_attr(7, 79), 0x1E);
        EXPECT_EQ(test_row_text(6), std::string(80, ' ')) << "only the bar's row is drawn";
        EXPECT_EQ(test_row_text(8), std::string(80, ' ')) << "only the bar's row is drawn";
    }
}

// Around the edge the columns are drawn first, so the four corners hold
// the row characters; the separator is character 0 in the message colour.
TEST(DisplayFrameDraw, PerimeterCornersHoldTheRowCharacters) {
    // With "ABC" the cycle has 4 positions, 0 to 2 for the letters and 3 for the separator. Each
    // edge shows its start plus the distance along it, modulo 4.
    test_machine_reset();
    screen_select();
    Motion motion;
    motion.first = 0;   // row 0 and column 79
    motion.second = 2;  // row 24 and column 0
    display_frame_draw(plan_for(ScrollMode::kPerimeter, "ABC"), 0x2F, motion);
    // The lengths are given because the expected texts contain zero characters, where a plain
    // literal would end.
    EXPECT_EQ(test_row_text(0).substr(0, 9), std::string("ABC\0ABC\0A", 9));
    EXPECT_EQ(test_row_text(24).substr(0, 6), std::string("C\0ABC\0", 6));
    EXPECT_EQ(test_char(1, 0), 0) << "column 0 from position 2: C, separator, A...";
    EXPECT_EQ(test_char(2, 0), 'A');
    EXPECT_EQ(test_char(1, 79), 'B');
    EXPECT_EQ(test_char(0, 0), 'A') << "row 0, not column 0's C";
    // Row 0 is at position 79 % 4 = 3 here, the separator; column 79 starts at 0 and would have
    // put A.
    EXPECT_EQ(test_char(0, 79), 0) << "row 0's separator, not column 79's A";
    // Row 24 is at (2 + 79) % 4 = 1, which is B; column 79 would be at 24 % 4 = 0, which is A.
    EXPECT_EQ(test_char(24, 79), 'B') << "row 24, not column 79's A";
    EXPECT_EQ(test_attr(12, 0), 0x2F);
    EXPECT_EQ(test_attr(0, 3), 0x2F);
    EXPECT_EQ(test_char(12, 40), ' ') << "the middle of the screen is not touched";
}
