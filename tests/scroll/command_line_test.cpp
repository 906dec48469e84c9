/*
 * Feeds argument lists to command_line_decide and compares the resulting Plan: first the full set
 * of fields for lists that show a message, then the action alone for lists that end in usage,
 * chart, error or silence. The remaining tests pin the wait computed from a speed and the exact
 * layout of the pause message. No screen is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scroll/command_line.h"

using namespace pellivan;

namespace {

// Takes the list by value because it puts the program name in front. The pointers are collected
// after that insert, which may move the strings, and they stay valid for the call. The closing
// null is not part of the count, as with main's argv.
Plan parse(std::vector<std::string> args) {
    args.insert(args.begin(), "pellivan");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return command_line_decide(static_cast<int>(args.size()), argv.data());
}

// One speed step in microseconds. A speed from 0 to 30 waits 31 - speed units: speed 10 gives 21
// units, 30 gives 1. No speed, or one out of range, gives 4 units, the same as speed 27.
constexpr uint32_t kUnit = 33024;
constexpr auto kLeft = Direction::kLeft;
constexpr auto kRight = Direction::kRight;
constexpr auto kAlternate = Direction::kAlternate;

}  // namespace

TEST(CommandLineParse, ReadsColourSpeedDirectionAndModeArgumentsInEveryOrder) {
    struct Case {
        std::vector<std::string> args;
        ScrollMode mode;
        uint8_t colour;
        uint32_t wait_us;
        Direction direction;
        int line;
        std::string message;
    } cases[] = {
        {{"+30", "/row", "10", "R", "3", "Hi"}, ScrollMode::kRow, 30, 21 * kUnit, kRight, 3, "Hi"},
        {{"/row", "+30", "10", "R", "3", "Hi"}, ScrollMode::kRow, 30, 21 * kUnit, kRight, 3, "Hi"},
        {{"/ROW", "Hi"}, ScrollMode::kRow, 0, 4 * kUnit, kAlternate, 0, "Hi"},
        {{"/row", "l", "Hi"}, ScrollMode::kRow, 0, 4 * kUnit, kLeft, 0, "Hi"},
        {{"/row", "R", "99", "Hi"}, ScrollMode::kRow, 0, 4 * kUnit, kRight, 24, "Hi"},
        // The direction comes after the speed: here "R" is too late and is the message.
        {{"/row", "L", "5", "R"}, ScrollMode::kRow, 0, 4 * kUnit, kLeft, 5, "R"},
        {{"/tb", "20", "L", "Run"}, ScrollMode::kTopBottom, 0, 11 * kUnit, kLeft, 0, "Run"},
        {{"/col", "4", "R", "99", "X"}, ScrollMode::kCol, 0, 27 * kUnit, kRight, 79, "X"},
        {{"/col", "99", "X"}, ScrollMode::kCol, 0, 4 * kUnit, kAlternate, 0, "X"},
        {{"/Col", "a", "12", "Down"}, ScrollMode::kCol, 0, 4 * kUnit, kAlternate, 12, "Down"},
        {{"/lr", "0", "Slow"}, ScrollMode::kLeftRight, 0, 31 * kUnit, kAlternate, 0, "Slow"},
        {{"/peri", "30", "Fast"}, ScrollMode::kPerimeter, 0, 1 * kUnit, kAlternate, 0, "Fast"},
        {{"/peri", "45", "Default"}, ScrollMode::kPerimeter, 0, 4 * kUnit, kAlternate, 0, "Default"},
        // 40000 wraps below 0 in 16 bits; it is still a number above 30.
        {{"/roll", "40000", "Wrapped"}, ScrollMode::kRoll, 0, 4 * kUnit, kAlternate, 0, "Wrapped"},
        {{"/roll", "+256", "Lowbits"}, ScrollMode::kRoll, 0, 4 * kUnit, kAlternate, 0, "Lowbits"},
        {{"/roll", "+0x1F", "Hexless"}, ScrollMode::kRoll, 0, 4 * kUnit, kAlternate, 0, "Hexless"},
        {{"/tb", ""}, ScrollMode::kTopBottom, 0, 4 * kUnit, kAlternate, 0, ""},
        {{"/pauz"}, ScrollMode::kPause, 0, 4 * kUnit, kAlternate, 24, kPauseMessage},
        {{"+79", "/pauz", "30", "l", "ignored", "too"}, ScrollMode::kPause, 79, 1 * kUnit, kLeft, 24, kPauseMessage},
    };
    for (const Case& c : cases) {
        // The brackets keep an empty argument visible in a failure message: "/tb" with an empty
        // message reads [/tb][].
        std::string name;
        for (const std::string& a : c.args) name += "[" + a + "]";
        Plan plan = parse(c.args);
        // An assertion, since the fields below are expected only of a plan that shows something; a
        // wrong action ends the test.
        ASSERT_EQ(plan.action, Action::kShow) << name;
        EXPECT_EQ(plan.mode, c.mode) << name;
        EXPECT_EQ(plan.colour, c.colour) << name;
        EXPECT_EQ(plan.step_wait_us, c.wait_us) << name;
        EXPECT_EQ(plan.direction, c.direction) << name;
        EXPECT_EQ(plan.line, c.line) << name;
        EXPECT_EQ(plan.message, c.message) << name;
    }
}

// What is missing decides between the two endings without a message. After a line number, as in
// "/row 10 5", the plan is to do nothing; when the list stops earlier, after the mode, speed or
// direction, the use is incorrect. Help is recognised by a leading "?" but "h" must stand alone,
// so "hh" is incorrect, as is a second colour in "+1 +2 Hi".
TEST(CommandLineParse, DecidesUsageChartIncorrectUseAndQuietEnd) {
    struct Case {
        std::vector<std::string> args;
        Action action;
    } cases[] = {
        {{}, Action::kUsage},
        {{"/?"}, Action::kUsage},
        {{"/H"}, Action::kUsage},
        {{"h"}, Action::kUsage},
        {{"?"}, Action::kUsage},
        {{"?anything", "more"}, Action::kUsage},
        {{"+30", "H"}, Action::kUsage},
        {{"/c"}, Action::kChart},
        {{"+30", "/C", "extra"}, Action::kChart},
        {{"+30"}, Action::kIncorrect},
        {{"/row"}, Action::kIncorrect},
        {{"/row", "+30", "10", "R"}, Action::kIncorrect},
        {{"/peri", "L"}, Action::kIncorrect},
        {{"/rows", "Hi"}, Action::kIncorrect},
        {{"hh"}, Action::kIncorrect},
        {{"row", "Hi"}, Action::kIncorrect},
        {{""}, Action::kIncorrect},
        {{"+1", "+2", "Hi"}, Action::kIncorrect},
        {{"/row", "10", "5"}, Action::kNothing},
        {{"/col", "R", "7"}, Action::kNothing},
        // "/tb" has no number: a digit-led argument after the speed is its message.
        {{"/tb", "10", "5"}, Action::kShow},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& a : c.args) name += "[" + a + "]";
        EXPECT_EQ(parse(c.args).action, c.action) << name;
    }
}

// Speed 0 waits 31 * 33024 = 1023744 and speed 30 a single unit. The values just outside the
// range, -1 and 31, fall back to 4 * 33024 = 132096 instead of being clamped.
TEST(CommandLineStepWait, FollowsTheSpeedFromSlowestToFastest) {
    EXPECT_EQ(command_line_step_wait_us(0), 1023744u);
    EXPECT_EQ(command_line_step_wait_us(30), 33024u);
    EXPECT_EQ(command_line_step_wait_us(-1), 132096u);
    EXPECT_EQ(command_line_step_wait_us(31), 132096u);
}

TEST(PauseMessage, IsThirtyNineCharactersBetweenArrows) {
    std::string text = kPauseMessage;
    EXPECT_EQ(text.size(), 39u);
    EXPECT_EQ(text.substr(0, 4), "\xAF\xAF\xAF ");
    // Position 30 to the end is three arrows and six blanks, 9 characters, which agrees with the
    // size of 39. The trailing blanks are part of the message.
    EXPECT_EQ(text.substr(30), "\xAE\xAE\xAE      ");
}
