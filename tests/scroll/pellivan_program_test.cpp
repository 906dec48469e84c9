// Whole-program runs of build/bin/pellivan on the virtual PC.
//
// A key script "<wait 1s><snap>x" records the screen at the first key look
// after one second of emulated time, and the x then ends the display. A
// look comes before every frame, so at a look n frames have been shown,
// where n is the snap time divided by the step wait (the drawing itself
// costs a few microseconds a frame); the last of them was drawn n - 1
// steps after the start. The expected positions in the tables are worked
// out by hand from those counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scroll/command_line.h"
#include "support/test_machine.h"

using namespace pellivan;

namespace {

// A screen in which every cell differs from its neighbours.
std::vector<uint8_t> screen_patterned() {
    std::vector<uint8_t> screen(4000);
    for (int cell = 0; cell < 2000; ++cell) {
        screen[static_cast<std::size_t>(cell * 2)] = static_cast<uint8_t>('!' + cell % 90);
        screen[static_cast<std::size_t>(cell * 2 + 1)] = static_cast<uint8_t>(1 + cell * 7 % 254);
    }
    return screen;
}

// `count` characters of the message cycle (the message and one cell of
// character 0, repeated) from position `position`.
std::string cycle_of(const std::string& message, int position, int count) {
    std::string cycle = message + '\0';
    std::string text;
    while (text.size() < cycle.size() + static_cast<std::size_t>(count)) text += cycle;
    return text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
}

std::string column_chars(const nlohmann::json& holder, int col, int from = 0, int to = 25) {
    std::string text;
    for (int row = from; row < to; ++row) text += static_cast<char>(report_char(holder, row, col));
    return text;
}

// The screen of the report as its 4000 bytes of characters and attributes.
std::vector<uint8_t> screen_bytes(const nlohmann::json& holder) {
    std::vector<uint8_t> bytes;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            bytes.push_back(static_cast<uint8_t>(report_char(holder, row, col)));
            bytes.push_back(static_cast<uint8_t>(report_attr(holder, row, col)));
        }
    return bytes;
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += "[" + a.substr(0, 12) + "]";
    return text;
}

std::string screen_text(const nlohmann::json& holder) {
    std::string text;
    for (int row = 0; row < 25; ++row) text += report_row(holder, row) + "\n";
    return text;
}

}  // namespace

// Each mode and direction, from a patterned screen: the lines after n
// frames, the message colour, and the screen exactly as it was after the key.
//
// How the positions follow (P = message length + 1, the cycle's period):
// a line moving left starts at 0 and steps +1, one moving right starts at
// the last character and steps -1, modulo P; alternating lines begin to the
// right and turn every 81 frames. "/tb" and "/lr" alternate by running the
// two lines against each other; "/peri" runs row 0 and column 79 from
// `first`, row 24 and column 0 from `second`, the other way round.
TEST(PellivanProgram, DrawsEachModeAfterNFramesAndPutsTheScreenBack) {
    const std::string long_text = std::string(150, 'q') + "END";
    struct Case {
        std::vector<std::string> args;
        ScrollMode mode;
        std::string message;
        int line;
        const char* wait;
        int attr;    // -1: the attribute of the patterned screen at the mode's cell
        int first;   // cycle position of the first line in the snap
        int second;  // and of the second line ("/tb", "/lr", "/peri")
    } cases[] = {
        // 33 024 us a frame: 31 frames by 1 s, 30 steps: 30 mod 6 = 0 from 4.
        {{"/row", "30", "R", "3", "Hello"}, ScrollMode::kRow, "Hello", 3, "1s", -1, 4, 0},
        {{"/row", "+30", "30", "L", "3", "Hello"}, ScrollMode::kRow, "Hello", 3, "1s", 30, 0, 0},
        // 106 frames: 81 steps right from 152, then 24 to the left.
        {{"/row", "30", "99", long_text}, ScrollMode::kRow, long_text, 24, "3500ms", -1, 95, 0},
        // 363 264 us a frame: 6 frames by 2 s, 5 steps left from 0.
        {{"/col", "20", "l", "200", "Column"}, ScrollMode::kCol, "Column", 79, "2s", -1, 5, 0},
        // 198 144 us a frame: 6 frames, 5 steps right from 0 in a cycle of 2.
        {{"/col", "25", "R", "7", "X"}, ScrollMode::kCol, "X", 7, "1s", -1, 1, 0},
        // 91 frames: 81 steps right from 1, then 9 left: (1 - 81 + 9) mod 3.
        {{"/col", "30", "a", "Up"}, ScrollMode::kCol, "Up", 0, "3s", -1, 1, 0},
        {{"/tb", "30", "R", "Both"}, ScrollMode::kTopBottom, "Both", 0, "1s", -1, 3, 3},
        {{"/tb", "30", "L", "Both"}, ScrollMode::kTopBottom, "Both", 0, "1s", -1, 0, 0},
        // 121 frames, 120 steps: row 0 right from 6 (120 mod 8 = 0), row 24 left from 0.
        {{"/tb", "+0x70", "30", "Against"}, ScrollMode::kTopBottom, "Against", 0, "4s", -1, 6, 0},
        {{"/lr", "30", "Sides"}, ScrollMode::kLeftRight, "Sides", 0, "1s", -1, 4, 0},
        {{"/lr", "+112", "30", "l", "Sides"}, ScrollMode::kLeftRight, "Sides", 0, "1s", 112, 0, 0},
        {{"/peri", "30", "R", "Clockwise"}, ScrollMode::kPerimeter, "Clockwise", 0, "1s", -1, 8, 0},
        {{"/peri", "30", "L", "Anti"}, ScrollMode::kPerimeter, "Anti", 0, "1s", -1, 0, 3},
        // 106 frames in a cycle of 2: 81 steps, then 24 the other way.
        {{"/peri", "30", "Z"}, ScrollMode::kPerimeter, "Z", 0, "3500ms", -1, 1, 1},
        // 31 frames: first 152 - 30, second 0 + 30.
        {{"/peri", "30", long_text}, ScrollMode::kPerimeter, long_text, 0, "1s", -1, 122, 30},
        // The pause text is 39 long: 91 frames, 81 steps right from 38, 9 left: (38 - 81 + 9) mod 40.
        {{"/pauz", "30"}, ScrollMode::kPause, kPauseMessage, 24, "3s", -1, 6, 0},
    };
    const std::vector<uint8_t> start = screen_patterned();
    for (const Case& c : cases) {
        std::string name = joined(c.args);
        ProgramOptions options;
        options.screen = start;
        options.keys = std::string("<wait ") + c.wait + "><snap>x";
        ProgramRun run = run_program("pellivan", c.args, options);
        ASSERT_EQ(run.status, 0) << name << run.stderr_text;
        EXPECT_EQ(screen_bytes(run.report), start) << name << ": the screen is put back exactly";
        EXPECT_TRUE(run.report["cursor"]["visible"].get<bool>()) << name;

        const nlohmann::json& snap = run.report["snaps"][0];
        auto first = [&](int count) { return cycle_of(c.message, c.first, count); };
        auto second = [&](int count) { return cycle_of(c.message, c.second, count); };
        switch (c.mode) {
            case ScrollMode::kRow:
            case ScrollMode::kPause: EXPECT_EQ(report_row_chars(snap, c.line), first(80)) << name; break;
            case ScrollMode::kCol: EXPECT_EQ(column_chars(snap, c.line), first(25)) << name; break;
            case ScrollMode::kTopBottom:
                EXPECT_EQ(report_row_chars(snap, 0), first(80)) << name;
                EXPECT_EQ(report_row_chars(snap, 24), second(80)) << name;
                break;
            case ScrollMode::kLeftRight:
                EXPECT_EQ(column_chars(snap, 0), first(25)) << name;
                EXPECT_EQ(column_chars(snap, 79), second(25)) << name;
                break;
            case ScrollMode::kPerimeter:
                EXPECT_EQ(report_row_chars(snap, 0), first(80)) << name;
                EXPECT_EQ(report_row_chars(snap, 24), second(80)) << name;
                EXPECT_EQ(column_chars(snap, 79, 1, 24), first(24).substr(1)) << name;
                EXPECT_EQ(column_chars(snap, 0, 1, 24), second(24).substr(1)) << name;
                break;
            case ScrollMode::kRoll: break;
        }
        EXPECT_EQ(report_row(snap, 12).substr(30, 20), report_row(run.report, 12).substr(30, 20))
            << name << ": the middle of the screen is untouched while the display runs";

        int attr_row = c.mode == ScrollMode::kCol ? 0 : c.line;
        int attr_col = c.mode == ScrollMode::kCol ? c.line : c.mode == ScrollMode::kTopBottom ? 24
                       : c.mode == ScrollMode::kLeftRight ? 79 : 0;
        int expected_attr = c.attr >= 0 ? c.attr : start[static_cast<std::size_t>((attr_row * 80 + attr_col) * 2 + 1)];
        if (c.args[1] == "+0x70") expected_attr = start[static_cast<std::size_t>(24 * 2 + 1)];  // "+0x70" reads as 0
        int drawn_row = c.mode == ScrollMode::kCol ? 12 : c.line;
        int drawn_col = c.mode == ScrollMode::kCol ? c.line : c.mode == ScrollMode::kLeftRight ? 79 : 40;
        EXPECT_EQ(report_attr(snap, drawn_row, drawn_col), expected_attr) << name;
    }
}

TEST(PellivanProgram, FirstFrameOfARowMovingRight) {
    ProgramOptions options;
    options.keys = "<snap><snap>x";
    ProgramRun run = run_program("pellivan", {"/row", "R", "3", "Hello"}, options);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(report_row_chars(run.report["snaps"][0], 3), std::string(80, ' ')) << "nothing is drawn before the first look";
    std::string expected = std::string("o\0", 2);
    while (expected.size() < 80) expected += std::string("Hello\0", 6);
    EXPECT_EQ(report_row_chars(run.report["snaps"][1], 3), expected.substr(0, 80));
    EXPECT_EQ(report_attr(run.report["snaps"][1], 3, 1), 0x07) << "the separator has the message colour";
}

// An alternating row runs right for 81 frames, left for the next 81, then
// right again: two snaps at consecutive looks show which way it moved.
TEST(PellivanProgram, AlternateTurnsAfter81Frames) {
    struct Case {
        const char* wait;
        bool rightward;
    } cases[] = {{"1s", true}, {"2600ms", true}, {"2800ms", false}, {"5300ms", false}, {"5500ms", true}};
    for (const Case& c : cases) {
        ProgramOptions options;
        options.keys = std::string("<wait ") + c.wait + "><snap><snap>x";
        ProgramRun run = run_program("pellivan", {"/row", "30", "5", "Alternating"}, options);
        ASSERT_EQ(run.status, 0) << c.wait;
        std::string before = report_row_chars(run.report["snaps"][0], 5);
        std::string after = report_row_chars(run.report["snaps"][1], 5);
        if (c.rightward) EXPECT_EQ(after.substr(1), before.substr(0, 79)) << c.wait << ": moved right";
        else EXPECT_EQ(after.substr(0, 79), before.substr(1)) << c.wait << ": moved left";
    }
}

TEST(PellivanProgram, WaitsTheStepWaitAfterEveryFrame) {
    struct Case {
        std::vector<std::string> args;
        uint64_t wait_us;
    } cases[] = {
        {{"/row", "Hi"}, 132096},
        {{"/row", "0", "Hi"}, 1023744},
        {{"/row", "10", "R", "3", "Hi"}, 21 * 33024},
        {{"/col", "45", "Hi"}, 132096},
        {{"/peri", "30", "Hi"}, 33024},
        {{"/roll", "30", "Hi"}, 33024},
        {{"/lr", "1", "Hi"}, 30 * 33024},
        {{"/pauz"}, 132096},
    };
    for (const Case& c : cases) {
        ProgramOptions options;
        options.keys = "<snap><snap><snap>x";
        ProgramRun run = run_program("pellivan", c.args, options);
        ASSERT_EQ(run.status, 0) << joined(c.args);
        const nlohmann::json& snaps = run.report["snaps"];
        for (int i = 1; i < 3; ++i) {
            uint64_t frame_us = snaps[i]["t_us"].get<uint64_t>() - snaps[i - 1]["t_us"].get<uint64_t>();
            EXPECT_GE(frame_us, c.wait_us) << joined(c.args);
            EXPECT_LT(frame_us, c.wait_us + 500) << joined(c.args) << ": drawing costs little";
        }
    }
}

TEST(PellivanProgram, PauseShowsItsTextTwiceOnRow24) {
    ProgramOptions options;
    options.keys = "<snap><snap>x";
    ProgramRun run = run_program("pellivan", {"/pauz"}, options);
    ASSERT_EQ(run.status, 0);
    std::string row = report_row_chars(run.report["snaps"][1], 24);
    std::string text = kPauseMessage;
    EXPECT_EQ(row.substr(0, 2), std::string(" \0", 2)) << "alternate starts moving right, at the last blank";
    EXPECT_EQ(row.substr(2, 39), text);
    EXPECT_EQ(row.substr(42, 38), text.substr(0, 38));
}

TEST(PellivanProgram, RollingBarLeavesNoTraceAndEndsAtAKey) {
    ProgramOptions options;
    options.screen = screen_patterned();
    options.keys = "<wait 2s><snap>x";
    ProgramRun run = run_program("pellivan", {"/roll", "30", "R", std::string(100, 'r')}, options);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(screen_bytes(run.report["snaps"][0]), options.screen) << "each row is put back after its frame";
    EXPECT_EQ(screen_bytes(run.report), options.screen);
}

TEST(PellivanProgram, ShowsNothingForAnEmptyMessageOrARowWithoutOne) {
    for (std::vector<std::string> args : {std::vector<std::string>{"/row", "10", "5"},
                                          std::vector<std::string>{"/tb", ""},
                                          std::vector<std::string>{"/roll", "L", ""}}) {
        ProgramOptions options;
        options.screen = screen_patterned();
        options.no_keys = true;
        ProgramRun run = run_program("pellivan", args, options);
        ASSERT_EQ(run.status, 0) << joined(args) << run.stderr_text;
        EXPECT_EQ(screen_bytes(run.report), options.screen) << joined(args);
        EXPECT_LT(run.report["elapsed_us"].get<uint64_t>(), 33024u) << joined(args) << ": no frame, no wait";
        EXPECT_TRUE(run.report["cursor"]["visible"].get<bool>()) << joined(args);
    }
}

TEST(PellivanProgram, UsagePageForNoArgumentsAndHelpOptions) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, std::vector<std::string>{"/?"},
                                          std::vector<std::string>{"h"}, std::vector<std::string>{"+30", "?x"}}) {
        ProgramOptions options;
        options.keys = "<Esc>";
        ProgramRun run = run_program("pellivan", args, options);
        EXPECT_EQ(run.status, 0) << joined(args);
        std::string screen = screen_text(run.report);
        EXPECT_NE(screen.find("PELLIVAN USE: (80 X 25 Text Modes)"), std::string::npos) << joined(args);
        EXPECT_NE(screen.find("/pauz - Pause message scrolls on row 24. Uses Default Argument."), std::string::npos);
        EXPECT_NE(screen.find("► PELLIVAN [ (Option and/or Attribute) ], Speed, Direction, [ Arguments ]"), std::string::npos);
        EXPECT_NE(screen.find("≡ OPTION LIST ≡"), std::string::npos);
    }
}

TEST(PellivanProgram, ColourChartForSlashC) {
    ProgramOptions options;
    options.no_keys = true;
    ProgramRun run = run_program("pellivan", {"/C"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(report_row(run.report, 0).substr(0, 65),
              "PELLIVAN Color Attributes: Foreground + Background = Screen Color");
    EXPECT_EQ(report_char(run.report, 18, 30), '*');
    EXPECT_EQ(report_attr(run.report, 18, 30), 0x7F);
}

TEST(PellivanProgram, IncorrectUseOffersTheUsagePageOnEnter) {
    for (std::vector<std::string> args : {std::vector<std::string>{"+30"}, std::vector<std::string>{"/row"},
                                          std::vector<std::string>{"/spin", "Hi"}}) {
        ProgramOptions options;
        options.screen = screen_patterned();
        options.keys = "<snap><Enter><snap>x";
        ProgramRun run = run_program("pellivan", args, options);
        EXPECT_EQ(run.status, 0) << joined(args);
        const nlohmann::json& asked = run.report["snaps"][0];
        EXPECT_EQ(report_row(asked, 0), "          Incorrect Use of Command Line Arguments!" + std::string(30, ' '));
        EXPECT_EQ(report_row(asked, 1).substr(0, 62), "* Press ENTER to See PELLIVAN Use, Any Other Key to Continue *");
        EXPECT_EQ(report_attr(asked, 24, 79), 0x07) << "cleared to blanks in attribute 7";
        EXPECT_EQ(report_row(asked, 24), std::string(80, ' '));
        EXPECT_NE(screen_text(run.report["snaps"][1]).find("PELLIVAN USE:"), std::string::npos) << joined(args);
    }
}

TEST(PellivanProgram, IncorrectUseEndsOnAnyOtherKey) {
    for (const char* key : {"q", "<Esc>", "<F1>"}) {
        ProgramOptions options;
        options.keys = key;
        ProgramRun run = run_program("pellivan", {"/row", "+30", "10", "R"}, options);
        EXPECT_EQ(run.status, 0) << key;
        EXPECT_EQ(report_row(run.report, 0).substr(0, 50), "          Incorrect Use of Command Line Arguments!") << key;
        EXPECT_EQ(screen_text(run.report).find("PELLIVAN USE:"), std::string::npos) << key;
        EXPECT_TRUE(run.report["cursor"]["visible"].get<bool>()) << key;
    }
}
