// fenk as a whole program on the virtual PC: final screen, cursor, exit
// status and the emulated time an effect takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_machine.h"

namespace {

using nlohmann::json;

// A busy screen in white on blue whose top-left cell is yellow on blue, with
// the cursor left at row 7, column 9 by whatever ran before.
std::vector<uint8_t> busy_screen() {
    std::vector<uint8_t> screen = screen_filled('X', 0x1F);
    screen[1] = 0x1E;
    const uint8_t trailer[] = {'B', 'K', 'S', 1, 7, 9, 0x06, 0x07, 3, 1, 0, 0};
    screen.insert(screen.end(), std::begin(trailer), std::end(trailer));
    return screen;
}

ProgramRun fenk(const std::vector<std::string>& args, const std::string& keys = "") {
    ProgramOptions options;
    options.screen = busy_screen();
    options.keys = keys;
    return run_program("fenk", args, options);
}

// Every cell a blank in attr; the first cell that is not, as text.
std::string first_not_blank(const json& r, int attr) {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            if (report_char(r, row, col) != ' ' || report_attr(r, row, col) != attr)
                return std::to_string(row) + "," + std::to_string(col);
    return "";
}

void expect_cursor(const json& r, int row, int col, const std::string& where) {
    EXPECT_EQ(r["cursor"]["row"], row) << where;
    EXPECT_EQ(r["cursor"]["col"], col) << where;
    EXPECT_TRUE(r["cursor"]["visible"].get<bool>()) << where;
}

}  // namespace

// Each effect ends with a blank screen in the clearing attribute and the
// cursor home. Its emulated time is its own waits plus the period-PC cost
// of the cells and BIOS scrolls it moves, which the slack bounds.
TEST(Fenk, EffectsClearTheScreenAtTheirPace) {
    struct Case {
        std::vector<std::string> args;
        int attr;
        uint64_t waits_us;  // the effect's own timed waits
        uint64_t slack_us;  // what moving cells may add
    } cases[] = {
        {{"/hz"}, 0x1E, 80 * 12 * 256, 100000},   // 160000 cells moved
        {{"/vt"}, 0x1E, 25 * 40 * 256, 40000},    // 50000 cells moved
        {{"/in"}, 0x1E, 0, 1000000},              // 25 scrolls of half the screen, no waits
        {{"/out"}, 0x1E, 0, 1000000},
        {{"/wl"}, 0x1E, 80 * 8192, 60000},        // 80 one-column scrolls
        {{"/wr"}, 0x1E, 80 * 8192, 60000},
        {{"/wd"}, 0x1E, 25 * 33334, 10000},       // 25 rows written
        {{"/wu"}, 0x1E, 25 * 33334, 10000},
        {{"+31", "/wd"}, 0x1F, 25 * 33334, 10000},
        {{"/hz", "+0"}, 0x1E, 80 * 12 * 256, 100000},
        {{"+112", "/IN"}, 0x70, 0, 1000000},
        {{"+31"}, 0x1F, 0, 10000},
        {{"+0"}, 0x1E, 0, 10000},
    };
    for (const Case& c : cases) {
        std::string where = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        ProgramRun run = fenk(c.args);
        ASSERT_EQ(run.status, 0) << where << run.stderr_text;
        const json& r = run.report;
        EXPECT_EQ(first_not_blank(r, c.attr), "") << where;
        expect_cursor(r, 0, 0, where);
        uint64_t elapsed = r["elapsed_us"].get<uint64_t>();
        EXPECT_GE(elapsed, c.waits_us) << where;
        EXPECT_LE(elapsed, c.waits_us + c.slack_us) << where;
        EXPECT_EQ(r["console"], "") << where << ": effects print nothing";
    }
}

TEST(Fenk, ScrollEffectsTakeVisibleTime) {
    // No waits of their own: the BIOS scrolls alone must spread them over
    // many frames rather than one.
    for (const char* option : {"/in", "/out"}) {
        ProgramRun run = fenk({option});
        EXPECT_GE(run.report["elapsed_us"].get<uint64_t>(), 100000u) << option;
    }
}

TEST(Fenk, OptionInCapitalsRunsTheSameEffect) {
    ProgramRun lower = fenk({"/hz"});
    ProgramRun upper = fenk({"/HZ"});
    EXPECT_EQ(upper.status, 0);
    EXPECT_EQ(upper.report["attrs"], lower.report["attrs"]);
    EXPECT_EQ(upper.report["elapsed_us"], lower.report["elapsed_us"]);
}

TEST(Fenk, PartialClear) {
    // The whole screen as a rectangle: cleared, the cursor stays where it was.
    ProgramRun whole = fenk({"/prt", "0", "0", "24", "79"});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(first_not_blank(whole.report, 0x1E), "");
    expect_cursor(whole.report, 7, 9, "/prt 0 0 24 79");

    // A colour after "/prt" moves the corners on; the last colour wins and is
    // also read as the right column.
    ProgramRun both = fenk({"/prt", "+30", "0", "0", "10", "+40"});
    EXPECT_EQ(both.status, 0);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            bool inside = row <= 10 && col <= 40;
            ASSERT_EQ(report_char(both.report, row, col), inside ? ' ' : 'X') << row << "," << col;
            ASSERT_EQ(report_attr(both.report, row, col), inside ? 40 : (row == 0 && col == 0 ? 0x1E : 0x1F))
                << row << "," << col;
        }
    expect_cursor(both.report, 7, 9, "/prt +30 0 0 10 +40");
}

TEST(Fenk, UsagePage) {
    ProgramRun run = fenk({}, "<snap><Esc>");
    ASSERT_EQ(run.status, 0);
    const json& page = run.report["snaps"][0];
    const char* expected[] = {
        "  ╔══════════════════════════════════════════════════════════════════════════╗",
        "  ║   FENK Ver 2.0  -  clears the screen at once or with an effect           ║",
        "  ╚══════════════════════════════════════════════════════════════════════════╝",
        "                        »»» Screen Clearing Utility «««",
        "",
        "             ► FENK [Option and/or Attribute] (80 X 25 Text Modes)",
        "",
        "                                / OPTION LIST /",
        "",
        "         /hz - pull apart horizontally.    /vt - pull apart vertically.",
        "         /wl - wipe clear from the left.   /wd - wipe clear from top.",
        "         /wr - wipe clear from the right.  /wu - wipe clear from bottom.",
        "         /in - scrolls screen inward.      /out - Scrolls screen outward.",
        "         /splt - split screen vertically.  /tnl - tunnel inward.",
        "         /diag - diagonal scrolling.       /wbs - strange stuff.",
        "         /blko - block out screen.         /prt(4 corners) - Partial CLS.",
        "                  [+Color Attribute] - changes screen colors.",
        "",
        "             Type FENK color, or FENK /c - to see color attributes.",
        "",
        "                         »»» Press Any Key to Exit «««",
        "", "", "", "",
    };
    for (int row = 0; row < 25; ++row) EXPECT_EQ(rtrim(report_row(page, row)), expected[row]) << "row " << row;
    for (int row : {0, 12, 24}) EXPECT_EQ(report_attr(page, row, 79), 0x1E) << "cleared in the clearing colour";
    // The page stays after the key; the cursor follows the prompt.
    EXPECT_EQ(run.report["screen"], page["screen"]);
    expect_cursor(run.report, 20, 54, "after the usage page");
}

TEST(Fenk, IncorrectUseThenUsagePage) {
    struct Case {
        std::vector<std::string> args;
        int page_attr;
    } cases[] = {
        {{"/hz", "/vt"}, 0x1E},           // two options, no colour
        {{"+31", "/bogus"}, 0x07},        // a colour and an unknown option: grey page
        {{"/prt", "5", "10", "5", "20"}, 0x1E},
        {{"a", "0", "0", "24", "79"}, 0x1E},
        {{"/wd", "/wu", "/hz"}, 0x1E},
        {{"/splt"}, 0x1E},
    };
    for (const Case& c : cases) {
        std::string where = c.args[0] + " ...";
        ProgramRun run = fenk(c.args, "<snap>x<snap>x");
        ASSERT_EQ(run.status, 0) << where;
        ASSERT_EQ(run.report["snaps"].size(), 2u) << where;
        const json& wrong = run.report["snaps"][0];
        EXPECT_EQ(rtrim(report_row(wrong, 0)), "Incorrect Use of Command Line Arguments!") << where;
        EXPECT_EQ(rtrim(report_row(wrong, 1)), "(Press any key to see FENK use)") << where;
        EXPECT_EQ(report_attr(wrong, 0, 0), 0x07) << where;
        EXPECT_EQ(report_attr(wrong, 24, 79), 0x07) << where;
        EXPECT_EQ(wrong["cursor"]["row"], 2) << where;
        const json& usage = run.report["snaps"][1];
        EXPECT_EQ(rtrim(report_row(usage, 3)), "                        »»» Screen Clearing Utility «««") << where;
        EXPECT_EQ(report_attr(usage, 24, 79), c.page_attr) << where;
        EXPECT_EQ(report_attr(usage, 0, 0), c.page_attr) << where;
    }
}

TEST(Fenk, ColorChartWithTwoLineHeading) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"color"}, {"/C"}, {"+31", "/c"}}) {
        ProgramRun run = fenk(args);
        ASSERT_EQ(run.status, 0) << args[0];
        EXPECT_EQ(rtrim(report_row(run.report, 0)), "FENK [+Color Attribute]") << args[0];
        EXPECT_EQ(report_attr(run.report, 0, 0), 0x07) << args[0];
        EXPECT_EQ(report_attr(run.report, 18, 30), 0x7F) << args[0];
        expect_cursor(run.report, 22, 0, args[0]);
    }
}
