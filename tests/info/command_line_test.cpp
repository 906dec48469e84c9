// garnovel's dispatcher and its pure encodings: which option a command line
// asks, and how dates, hours, versions, drive arguments, file dates, room
// and free environment become errorlevels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "info/command_line.h"
#include "info/option.h"

namespace {

using namespace garnovel;

// The plan with the argument vector it points into.
struct Decided {
    // After decide, plan.arguments can point into this vector's buffer. Moving a Decided keeps
    // that buffer, but a copy would leave its plan pointing into the source's vector.
    std::vector<const char*> argv;
    Plan plan;
};

// Borrows the characters of args through c_str(), so args must outlive the result and stay
// unmodified.
Decided decide(const std::vector<std::string>& args) {
    Decided d;
    d.argv.push_back("garnovel");
    for (const std::string& a : args) d.argv.push_back(a.c_str());
    d.argv.push_back(nullptr);
    // Taken only after the last push_back, which could reallocate and leave the plan with a stale
    // pointer. The count covers the program name but not the closing null.
    d.plan = command_line_decide(static_cast<int>(args.size()) + 1, d.argv.data());
    return d;
}

// A match needs the whole name, in any letter case, and the exact argument count, so "/da",
// "/dayx" and "/day x" all end at the usage page.
TEST(GarnovelDispatch, OptionIsLookedUpForItsArgumentCount) {
    struct Case {
        std::vector<std::string> args;
        const char* option;  // nullptr: the usage page
    } cases[] = {
        {{}, nullptr},
        {{"/day"}, "/day"},
        {{"/DAY"}, "/day"},
        {{"/Fenv"}, "/fenv"},
        {{"/vmd"}, "/vmd"},
        {{"/day", "x"}, nullptr},       // /day takes no argument
        {{"/esiz", "x"}, nullptr},
        {{"/room", "c"}, nullptr},      // /room takes two
        {{"/room", "c", "BIG.DAT"}, "/room"},
        {{"/fsiz", "*.BAT"}, "/fsiz"},
        {{"/idv", "c", "WORK", "x"}, nullptr},  // three arguments
        {{"day"}, nullptr},
        {{"/da"}, nullptr},
        {{"/dayx"}, nullptr},
        {{""}, nullptr},
        {{"c"}, nullptr},
    };
    for (const Case& c : cases) {
        Decided decided = decide(c.args);
        const Plan& plan = decided.plan;
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        if (c.option == nullptr) {
            EXPECT_EQ(plan.action, Action::kUsage) << line;
            continue;
        }
        // ASSERT leaves the test here on a mismatch, because the checks below dereference
        // plan.option.
        ASSERT_EQ(plan.action, Action::kAnswer) << line;
        EXPECT_STREQ(plan.option->name, c.option) << line;
        EXPECT_EQ(plan.option->argument_count, static_cast<int>(c.args.size()) - 1) << line;
        if (c.args.size() > 1) {
            // Slots 0 and 1 hold the program name and the option. Comparing addresses proves that
            // the plan points into argv instead of holding a copy.
            EXPECT_EQ(plan.arguments, decided.argv.data() + 2) << line;
            EXPECT_STREQ(plan.arguments[0], c.args[1].c_str()) << line;
        }
    }
}

TEST(GarnovelDispatch, EveryOptionHasOneEntryAndAnAnswer) {
    std::vector<std::string> seen;
    for (const InfoOption& option : info_options()) {
        EXPECT_NE(option.answer, nullptr) << option.name;
        EXPECT_GE(option.argument_count, 0);
        EXPECT_LE(option.argument_count, 2);
        // The std::string on the left makes this compare text, not pointers, so a name entered
        // twice fails.
        for (const std::string& name : seen) EXPECT_NE(name, option.name);
        seen.push_back(option.name);
    }
    // Adding or removing an option means changing this count too.
    EXPECT_EQ(seen.size(), 35u);
}

TEST(GarnovelEncodings, YearAtTheCenturyTurn) {
    // The code is the year modulo 100, so 2000 gives 0, not 100.
    struct { int year, code; } cases[] = {{1980, 80}, {1993, 93}, {1999, 99}, {2000, 0}, {2005, 5}, {2013, 13}, {2099, 99}};
    for (auto c : cases) EXPECT_EQ(year_code(c.year), c.code) << c.year;
}

TEST(GarnovelEncodings, HourAfterMidnightIs24) {
    // Only hour 0 is changed; noon stays 12.
    struct { int hour24, code; } cases[] = {{0, 24}, {1, 1}, {11, 11}, {12, 12}, {13, 13}, {23, 23}};
    for (auto c : cases)
        EXPECT_EQ(hour_code(time_of_day_from(static_cast<uint8_t>(c.hour24), 10, 0, 0)), c.code) << c.hour24;
}

TEST(GarnovelEncodings, DosVersionDropsTheSecondMinorDigit) {
    // Major times ten plus the tens digit of the minor: 6.22 gives 60 + 2 = 62, while minor 1
    // counts as .01 and gives 40.
    struct { uint8_t major, minor; int code; } cases[] = {{6, 22, 62}, {3, 10, 31}, {3, 30, 33}, {5, 0, 50}, {4, 1, 40}, {0, 0, 0}};
    // Without int() the uint8_t values would print as characters.
    for (auto c : cases) EXPECT_EQ(dos_version_code({c.major, c.minor}), c.code) << int(c.major) << "." << int(c.minor);
}

TEST(GarnovelEncodings, DriveArgument) {
    // 0 means no drive. Leading digits count even with text after them, and the range is checked
    // on the full number: 259 cut to a byte would be 3, drive C:.
    struct { const char* argument; int drive; } cases[] = {
        {"c", 3}, {"C", 3}, {"C:", 3}, {"3", 3}, {" 3", 3}, {"1x", 1}, {"a", 1}, {"z", 26}, {"Z:\\", 26},
        {"26", 26}, {"0", 0}, {"#", 0}, {"", 0}, {"27", 0}, {"259", 0}, {"-1", 0}, {"-C", 0},
        {"\x80", 0},  // a code page 437 letter is no drive letter
    };
    for (auto c : cases) EXPECT_EQ(drive_argument(c.argument), c.drive) << '"' << c.argument << '"';
}

TEST(GarnovelEncodings, FileDatesCompareTrueTimesInTwoSecondSteps) {
    // 1 means the first is earlier, 2 later, 3 the same step. Steps are the seconds halved and
    // rounded down: -1 falls in step -1 and 0 in step 0, where truncation would put both in step
    // 0.
    struct { int64_t first, second; int code; } cases[] = {
        {1000, 1001, 3},      // one two-second step
        {1001, 1002, 1},      // the next step begins
        {1002, 1001, 2},
        {1000, 1000, 3},
        {-3, -2, 1},          // before 1970: steps counted down from it too
        {-2, -1, 3},
        {-1, 0, 1},
        {1793511000, 1793513400, 1},  // 40 minutes apart across the end of summer time
        {int64_t{5000000000}, 1793511000, 2},  // past 2038 and 2107
    };
    for (auto c : cases)
        EXPECT_EQ(date_compare_code(c.first, c.second), c.code) << c.first << " vs " << c.second;
}

TEST(GarnovelEncodings, RoomKeepsA512ByteMargin) {
    // 1 means enough room: size + 512 must be below the free bytes. 99487 + 512 = 99999 passes,
    // 99488 + 512 = 100000 does not.
    EXPECT_EQ(room_code(99600, 100000), 0);
    EXPECT_EQ(room_code(99400, 100000), 1);
    EXPECT_EQ(room_code(99488, 100000), 0);  // exactly the margin: not below
    EXPECT_EQ(room_code(99487, 100000), 1);
    // Less free than the margin itself: an unsigned 511 - 512 would wrap to a huge number and
    // answer 1.
    EXPECT_EQ(room_code(0, 511), 0);
    EXPECT_EQ(room_code(0, 512), 0);
    // Above 4 GiB nothing is cut to 32 bits.
    EXPECT_EQ(room_code(5'000'000'000ull, 6'000'000'000ull), 1);
    EXPECT_EQ(room_code(5'000'000'000ull, 705'032'704ull), 0);  // 5e9 mod 2^32 would fit
}

TEST(GarnovelEncodings, FreeEnvironmentRoundsTowardMinusInfinity) {
    // Arguments are block size and bytes used: 60 bytes left make 3 whole paragraphs of 16.
    EXPECT_EQ(environment_free_paragraphs(160, 100), 3);
    EXPECT_EQ(environment_free_paragraphs(160, 160), 0);
    // One byte too many is already -1, where C++ division would truncate -1 / 16 to 0.
    EXPECT_EQ(environment_free_paragraphs(160, 161), -1);
    EXPECT_EQ(environment_free_paragraphs(160, 176), -1);
    // -17 / 16 is just under -1, so it rounds down to -2.
    EXPECT_EQ(environment_free_paragraphs(160, 177), -2);
    // An exit status keeps the low eight bits, so -1 is seen as 255.
    EXPECT_EQ(environment_free_paragraphs(160, 161) & 0xFF, 255);
}

}  // namespace
