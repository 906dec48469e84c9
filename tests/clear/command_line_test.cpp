// FENK's command line decided without running anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clear/command_line.h"
#include "clear/shift.h"
#include "common/screen.h"
#include "support/test_machine.h"

using namespace fenk;

namespace {

// Differs from the grey 0x07, so a case can tell a kept screen colour from the grey fallback.
constexpr uint8_t kScreenAttr = 0x1E;  // the top-left cell's colour at start

// The vector is taken by value, so putting the program name in front leaves the case table as it
// was. No null pointer follows the last argument, so the decision must go by the count alone.
Plan decide(std::vector<const char*> args) {
    args.insert(args.begin(), "fenk");
    return command_line_decide(static_cast<int>(args.size()), args.data(), kScreenAttr);
}

std::string joined(const std::vector<const char*>& args) {
    std::string text;
    for (const char* a : args) text += std::string(a) + " ";
    return text;
}

}  // namespace

// The attribute column follows three rules. With no colour, or one that comes to 0, the screen's
// colour stays; a colour that is not 0 gives its low byte, so +287 (256 + 31) gives 31; a colour
// beside an unknown option falls back to 0x07. Options match in upper or lower case but only as
// whole words, so "/hzz" is refused.
TEST(CommandLine, FormsWithoutCorners) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        uint8_t attr;
        const char* option;  // expected option name, or nullptr
    } cases[] = {
        {{}, Action::kUsage, kScreenAttr, nullptr},
        {{"+31"}, Action::kFill, 31, nullptr},
        {{"+0"}, Action::kFill, kScreenAttr, nullptr},
        // A colour counts when its number is not 0; its attribute is the low byte.
        {{"+256"}, Action::kFill, 0x00, nullptr},
        {{"+512", "/wd"}, Action::kOption, 0x00, "/wd"},
        {{"/wu", "+256"}, Action::kOption, 0x00, "/wu"},
        {{"+65536"}, Action::kFill, kScreenAttr, nullptr},  // numbers wrap at 16 bits: 0
        {{"+287"}, Action::kFill, 31, nullptr},
        {{"/hz"}, Action::kOption, kScreenAttr, "/hz"},
        {{"/HZ"}, Action::kOption, kScreenAttr, "/hz"},
        {{"/Out"}, Action::kOption, kScreenAttr, "/out"},
        {{"COLOR"}, Action::kOption, kScreenAttr, "color"},
        {{"/c"}, Action::kOption, kScreenAttr, "/c"},
        {{"/x"}, Action::kIncorrect, kScreenAttr, nullptr},
        {{"/prt"}, Action::kIncorrect, kScreenAttr, nullptr},
        {{"/splt"}, Action::kIncorrect, kScreenAttr, nullptr},  // the sound effects are not there yet
        {{"/hzz"}, Action::kIncorrect, kScreenAttr, nullptr},
        {{"+31", "/wd"}, Action::kOption, 31, "/wd"},
        {{"/wd", "+31"}, Action::kOption, 31, "/wd"},
        {{"+0", "/wd"}, Action::kOption, kScreenAttr, "/wd"},
        {{"+5", "+6"}, Action::kIncorrect, 0x07, nullptr},  // the second is taken as the option
        {{"+31", "/bogus"}, Action::kIncorrect, 0x07, nullptr},
        {{"/bogus", "+31"}, Action::kIncorrect, 0x07, nullptr},
        {{"/hz", "/vt"}, Action::kIncorrect, kScreenAttr, nullptr},
        {{"/hz", "/vt", "/in"}, Action::kIncorrect, kScreenAttr, nullptr},
        {{"a", "0", "0", "5", "5"}, Action::kIncorrect, kScreenAttr, nullptr},
    };
    for (const Case& c : cases) {
        Plan d = decide(c.args);
        std::string where = joined(c.args);
        EXPECT_EQ(d.action, c.action) << where;
        EXPECT_EQ(d.attr, c.attr) << where;
        // A nullptr in the table means the option is not checked, not that it must be null.
        if (c.option) {
            // ASSERT ends the whole test here, since the next line reads through the pointer; the
            // EXPECT checks let the remaining cases run.
            ASSERT_NE(d.option, nullptr) << where;
            EXPECT_STREQ(d.option->name, c.option) << where;
        }
    }
}

// "/prt" takes four corners and at most one more argument. Bottom must be greater than top and
// right greater than left, within rows 0 to 24 and columns 0 to 79. In "+30 0 0 10 +40" the first
// colour moves the corners on by one, and the last argument serves twice: as the right column 40
// and as the colour 40, which replaces 30. Bad corners keep a given colour, unlike an unknown
// option, which resets it to 0x07.
TEST(CommandLine, PartialClearArguments) {
    struct Case {
        std::vector<const char*> args;
        bool valid;
        uint8_t attr;
        ClearRect rect;
    } cases[] = {
        {{"/prt", "0", "0", "24", "79"}, true, kScreenAttr, {0, 0, 24, 79}},
        {{"/PRT", "3", "4", "5", "6"}, true, kScreenAttr, {3, 4, 5, 6}},
        {{"/prt", "+30", "0", "0", "10", "+40"}, true, 40, {0, 0, 10, 40}},
        {{"/prt", "+30", "1", "2", "10", "40"}, true, 30, {1, 2, 10, 40}},
        {{"/prt", "1", "2", "10", "40", "+30"}, true, 30, {1, 2, 10, 40}},
        {{"/prt", "1", "2", "10", "40", "7"}, true, kScreenAttr, {1, 2, 10, 40}},  // no colour: last ignored
        {{"/prt", "+0", "2", "10", "40", "+9"}, true, 9, {0, 2, 10, 40}},          // +0: corners start at it
        {{"/prt", "+256", "1", "2", "10", "40"}, true, 0x00, {1, 2, 10, 40}},      // not 0: corners after it
        {{"/prt", "5", "10", "5", "20"}, false, kScreenAttr, {}},   // single row
        {{"/prt", "5", "10", "6", "10"}, false, kScreenAttr, {}},   // single column
        {{"/prt", "6", "0", "5", "79"}, false, kScreenAttr, {}},    // top below bottom
        {{"/prt", "0", "0", "25", "79"}, false, kScreenAttr, {}},
        {{"/prt", "0", "0", "24", "80"}, false, kScreenAttr, {}},
        {{"/prt", "-1", "0", "24", "79"}, false, kScreenAttr, {}},
        {{"/prt", "0", "-1", "24", "79"}, false, kScreenAttr, {}},
        {{"/prt", "65536", "0", "24", "79"}, true, kScreenAttr, {0, 0, 24, 79}},  // numbers wrap at 16 bits
        {{"/prt", "+30", "0", "0", "10", "99"}, false, 30, {}},     // colour kept for the usage page
        {{"/prt", "0", "0", "24"}, false, kScreenAttr, {}},
        {{"/prt", "0", "0", "24", "79", "+1", "+2"}, false, kScreenAttr, {}},
    };
    for (const Case& c : cases) {
        Plan d = decide(c.args);
        std::string where = joined(c.args);
        EXPECT_EQ(d.action, c.valid ? Action::kPartial : Action::kIncorrect) << where;
        EXPECT_EQ(d.attr, c.attr) << where;
        // A refused plan's rectangle is not compared; the empty braces in those cases are only
        // filler.
        if (!c.valid) continue;
        EXPECT_EQ(d.rect.top, c.rect.top) << where;
        EXPECT_EQ(d.rect.left, c.rect.left) << where;
        EXPECT_EQ(d.rect.bottom, c.rect.bottom) << where;
        EXPECT_EQ(d.rect.right, c.rect.right) << where;
    }
}

TEST(Shift, MovesOneCellAndBlanksTheFreedEnd) {
    test_machine_reset();
    screen_select();
    // Each cell holds a letter that depends on row + col, so neighbours differ both across and
    // down and a shift by one cell shows. The attribute 0x07 sits in the high byte, unlike the
    // 0x1F and 0x2F given to the freed cells.
    for (uint8_t row = 0; row < 25; ++row)
        for (uint8_t col = 0; col < 80; ++col)
            screen_put_cell(row, col, static_cast<uint16_t>(0x0700 | ('A' + (row + col) % 26)));
    shift_row_left(0, 0x1F);
    shift_row_right(1, 0x1F);
    EXPECT_EQ(test_row_text(0).substr(0, 3), "BCD");
    // Column 78 now holds the letter from column 79: 79 % 26 is 1, so 'B', where 'A' stood before.
    EXPECT_EQ(test_char(0, 78), 'A' + 79 % 26);
    EXPECT_EQ(test_char(0, 79), ' ');
    EXPECT_EQ(test_attr(0, 79), 0x1F);
    EXPECT_EQ(test_row_text(1).substr(0, 3), " BC");
    EXPECT_EQ(test_attr(1, 0), 0x1F);
    // The cell from column 78 of row 1 arrives here: 1 + 78 is 79, again 'B'.
    EXPECT_EQ(test_char(1, 79), 'A' + 79 % 26);
    shift_column_up(5, 0x2F);
    shift_column_down(6, 0x2F);
    // Row 3's letter has moved up to row 2: 3 + 5 is 8, so 'I'. The row shifts touched only rows 0
    // and 1, so this cell still comes from the first pattern.
    EXPECT_EQ(test_char(2, 5), 'A' + (3 + 5) % 26);
    EXPECT_EQ(test_char(24, 5), ' ');
    EXPECT_EQ(test_attr(24, 5), 0x2F);
    EXPECT_EQ(test_char(0, 6), ' ');
    // Row 23's letter has moved down: 29 % 26 is 3, so 'D'.
    EXPECT_EQ(test_char(24, 6), 'A' + (23 + 6) % 26);
}
