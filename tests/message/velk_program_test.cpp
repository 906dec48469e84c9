// Whole-program runs of velk on the virtual PC: the windows it draws, the
// errorlevels it ends with, the waits it keeps and the end of every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace {

using Json = nlohmann::json;

// A started-on screen whose centre cell (row 12, column 39) is 0x1E: the
// colour every run that ends normally clears to.
ProgramOptions on_blue(std::string keys) {
    ProgramOptions options;
    options.keys = std::move(keys);
    options.screen = screen_filled('.', 0x1E);
    return options;
}

ProgramRun velk(const std::vector<std::string>& args, const std::string& keys) {
    return run_program("velk", args, on_blue(keys));
}

const Json& snap(const ProgramRun& run, int index) { return run.report["snaps"][index]; }

// Every normal end: screen cleared to blanks in the start colour, cursor
// home and visible.
void expect_cleared_end(const ProgramRun& run) {
    const Json& r = run.report;
    for (int row : {0, 12, 24})
        for (int col : {0, 39, 79}) {
            EXPECT_EQ(report_char(r, row, col), ' ') << row << "," << col;
            EXPECT_EQ(report_attr(r, row, col), 0x1E) << row << "," << col;
        }
    EXPECT_EQ(r["cursor"]["row"], 0);
    EXPECT_EQ(r["cursor"]["col"], 0);
    EXPECT_EQ(r["cursor"]["visible"], true);
}

// Checks the frame, interior and shadow of a window in a snapshot.
void expect_window(const Json& s, int top, int left, int bottom, int right, int attr) {
    EXPECT_EQ(report_char(s, top, left), 0xDA);
    EXPECT_EQ(report_char(s, top, right), 0xBF);
    EXPECT_EQ(report_char(s, bottom, left), 0xC0);
    EXPECT_EQ(report_char(s, bottom, right), 0xD9);
    EXPECT_EQ(report_char(s, top, left + 1), 0xC4);
    EXPECT_EQ(report_char(s, top + 1, left), 0xB3);
    EXPECT_EQ(report_char(s, top + 1, right), 0xB3);
    for (int col = left; col <= right; ++col) EXPECT_EQ(report_attr(s, top, col), attr) << col;
    for (int row = top + 1; row <= bottom; ++row) {
        EXPECT_EQ(report_attr(s, row, right + 1), 0x08) << row;
        EXPECT_EQ(report_attr(s, row, right + 2), 0x08) << row;
    }
    EXPECT_NE(report_attr(s, top, right + 1), 0x08);  // no shadow beside the top line
    for (int col = left + 2; col <= right + 2; ++col) EXPECT_EQ(report_attr(s, bottom + 1, col), 0x08) << col;
    EXPECT_NE(report_attr(s, bottom + 1, left + 1), 0x08);
}

TEST(VelkProgram, PlainMessageOnTheDefaultColourBackdrop) {
    ProgramRun run = velk({"Hello there", "Second line is longer"}, "<snap>x");
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const Json& s = snap(run, 0);
    // Backdrop: the first argument tiled with a blank between the copies, in 0x07.
    EXPECT_EQ(report_row_chars(s, 0, 0, 13), "Hello there H");
    EXPECT_EQ(report_attr(s, 0, 0), 0x07);
    // The first argument is the backdrop, so one line of 21 characters:
    // W = 24, H = 5 -> top 9, left 27, bottom 14, right 51.
    expect_window(s, 9, 27, 14, 51, 0x0F);
    EXPECT_EQ(report_row_chars(s, 10, 28, 23), " Second line is longer ");
    EXPECT_EQ(report_attr(s, 10, 29), 0x07);
    EXPECT_EQ(report_row_chars(s, 11, 28, 23), std::string(23, ' '));
    EXPECT_EQ(report_row_chars(s, 12, 33, 13), "Press Any Key");
    EXPECT_EQ(report_row_chars(s, 13, 33, 13), "To Continue..");
    // The shadow keeps the characters under it.
    const std::string tile = "Hello there ";
    EXPECT_EQ(report_char(s, 12, 52), tile[(12 * 80 + 52) % tile.size()]);
    EXPECT_EQ(report_char(s, 15, 40), tile[(15 * 80 + 40) % tile.size()]);
    EXPECT_EQ(s["cursor"]["visible"], false);
    expect_cleared_end(run);
}

TEST(VelkProgram, DefaultColoursOnColourAndMonochromeScreens) {
    ProgramRun color = velk({"/ask", "Go on?"}, "<snap>y");
    ASSERT_EQ(color.status, 1);
    const Json& c = snap(color, 0);
    EXPECT_EQ(report_row_chars(c, 0, 0, 13), "* Message *  ");
    EXPECT_EQ(report_attr(c, 0, 0), 0x30);
    // W = 16, H = 3: top 10, left 31.
    expect_window(c, 10, 31, 13, 47, 0x1B);
    EXPECT_EQ(report_row_chars(c, 11, 37, 6), "Go on?");
    EXPECT_EQ(report_attr(c, 11, 37), 0x1F);
    EXPECT_EQ(report_row_chars(c, 12, 37, 6), "(y/n)?");

    ProgramOptions mono = on_blue("<snap>x");
    mono.env = {"BATKIT_VIDEO=mono"};
    mono.screen.clear();
    ProgramRun m = run_program("velk", {"/eqp"}, mono);
    ASSERT_EQ(m.status, 0);
    const Json& s = snap(m, 0);
    EXPECT_EQ(report_char(s, 0, 0), 0xB2);
    EXPECT_EQ(report_attr(s, 0, 0), 0x07);
    EXPECT_EQ(report_attr(s, 0, 40), 0x07);
}

TEST(VelkProgram, QuestionWithoutLinesAndTheKeysItIgnores) {
    ProgramRun run = velk({"/ask"}, "<snap><Esc><Enter>x<snap>Y");
    ASSERT_EQ(run.status, 1);
    // W = 16, H = 2: top 11, left 31; "(y/n)?" at window row 1, column 6.
    const Json& s = snap(run, 0);
    expect_window(s, 11, 31, 13, 47, 0x1B);
    EXPECT_EQ(report_row_chars(s, 12, 37, 6), "(y/n)?");
    EXPECT_EQ(snap(run, 1)["screen"], s["screen"]);  // Esc, Enter and x changed nothing
    expect_cleared_end(run);

    EXPECT_EQ(velk({"/ask", "q"}, "N").status, 0);
    EXPECT_EQ(velk({"/ASK", "q"}, "<Esc><Enter>x").status, 124);  // still waiting when the keys ran out
}

TEST(VelkProgram, BackdropForms) {
    ProgramRun number = velk({"178", "Ready"}, "<snap>x");
    const Json& n = snap(number, 0);
    EXPECT_EQ(report_char(n, 0, 0), 178);
    EXPECT_EQ(report_attr(n, 0, 0), 0x07);
    EXPECT_EQ(report_attr(n, 9, 31), 0x0F);  // the frame in the window attribute
    EXPECT_EQ(report_row_chars(n, 10, 37, 5), "Ready");

    // 4017 = 0x0FB1: character 0xB1, high byte 0x0F ORed into 0x07.
    ProgramRun big_run = velk({"4017", "x"}, "<snap>x");
    const Json& big = snap(big_run, 0);
    EXPECT_EQ(report_char(big, 0, 0), 0xB1);
    EXPECT_EQ(report_attr(big, 0, 0), 0x0F);

    ProgramRun colour = velk({"+31", "14", "48", "Please", "Wait"}, "<snap>x");
    const Json& c = snap(colour, 0);
    EXPECT_EQ(report_row_chars(c, 0, 0, 8), "Please P");
    EXPECT_EQ(report_attr(c, 0, 0), 48);
    EXPECT_EQ(report_attr(c, 9, 31), 0x1F);
    EXPECT_EQ(report_row_chars(c, 10, 38, 4), "Wait");
    EXPECT_EQ(report_attr(c, 10, 38), 0x1E);

    // A lone unknown option sets no colours: black on black, character 0.
    ProgramRun lone = velk({"/x"}, "<snap>x");
    ASSERT_EQ(lone.status, 0);
    const Json& l = snap(lone, 0);
    EXPECT_EQ(report_char(l, 0, 0), 0);
    EXPECT_EQ(report_attr(l, 0, 0), 0);
    EXPECT_EQ(report_attr(l, 10, 31), 0);
    EXPECT_EQ(report_char(l, 10, 31), 0xDA);
}

TEST(VelkProgram, ErrorExits) {
    std::vector<std::string> twenty;
    for (int i = 0; i < 21; ++i) twenty.push_back("line");  // backdrop + 20 lines
    std::vector<std::string> nineteen(twenty.begin(), twenty.end() - 1);
    struct Case {
        std::vector<std::string> args;
        std::string console;
    } cases[] = {
        {twenty, "Message Box Exceeds Screen Width/Length.\nCheck Number or length of Messages!\n"},
        {{"+31", "14", "48"}, "Not Enough Arguments for Color Screen!\n"},
        {{"/npt", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"},
         "Message Box Exceeds Screen Width/Length.\nCheck Number or length of Messages!\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = velk(c.args, "");
        EXPECT_EQ(run.status, 0) << c.args[0];
        EXPECT_EQ(run.report["console"].get<std::string>(), c.console) << c.args[0];
        EXPECT_EQ(report_attr(run.report, 12, 39), 0x1E) << c.args[0];
        EXPECT_EQ(report_attr(run.report, 24, 79), 0x1E) << c.args[0];
        EXPECT_EQ(run.report["cursor"]["visible"], true);
    }
    // Nineteen plain lines still fit: top 0, bottom 23.
    ProgramRun fits = velk(nineteen, "<snap>x");
    ASSERT_EQ(fits.status, 0);
    EXPECT_EQ(report_char(snap(fits, 0), 0, 31), 0xDA);
    EXPECT_EQ(report_char(snap(fits, 0), 23, 31), 0xC0);
}

TEST(VelkProgram, UsagePagesAndColourChart) {
    ProgramRun esc = velk({}, "<Esc>");
    EXPECT_EQ(esc.status, 0);
    EXPECT_NE(report_row(esc.report, 1).find("VELK Ver 2.00"), std::string::npos);
    EXPECT_NE(report_row(esc.report, 5).find("VELK USE: (80 X 25 Text Modes)"), std::string::npos);
    EXPECT_EQ(report_attr(esc.report, 24, 79), 0x1E);  // cleared in the start colour
    EXPECT_EQ(esc.report["cursor"]["visible"], true);

    for (const char* help : {"/h", "/?", "?", "/H"}) {
        ProgramRun two = velk({help}, "x<snap>x");
        EXPECT_EQ(two.status, 0) << help;
        EXPECT_NE(report_row(two.report, 5).find("OPTIONS"), std::string::npos) << help;
        EXPECT_NE(report_row(two.report, 17).find("/c, or /color"), std::string::npos) << help;
    }
    // The last line of page 2 names Esc, between the two arrow groups, as the key that leaves.
    ProgramRun two = velk({}, "x<snap>x");
    const Json& page2 = two.report["snaps"][0];
    int last = 24;
    while (last > 0 && report_row(page2, last).find_first_not_of(' ') == std::string::npos) --last;
    std::string prompt = report_row(page2, last);
    std::size_t right = prompt.find("»»»"), esc_at = prompt.find("ESC"), left = prompt.find("«««");
    ASSERT_NE(esc_at, std::string::npos) << prompt;
    EXPECT_LT(right, esc_at) << prompt;
    EXPECT_LT(esc_at, left) << prompt;

    for (const char* chart : {"/c", "/color", "/COLOR"}) {
        ProgramRun run = velk({chart}, "");
        EXPECT_EQ(run.status, 0) << chart;
        EXPECT_EQ(report_row(run.report, 0).substr(0, 22), "VELK Color Attributes:") << chart;
        EXPECT_EQ(report_attr(run.report, 0, 79), 0x1E) << chart;
    }
}

}  // namespace
