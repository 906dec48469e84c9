// The usage-page frame and the colour chart of every program. Both end the
// program through machine_exit, so each display runs in a forked child on
// the in-process virtual PC and is judged by the report it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "clear/settings.h"
#include "common/cursor.h"
#include "common/help.h"
#include "common/screen.h"
#include "info/settings.h"
#include "job/settings.h"
#include "menu/settings.h"
#include "message/settings.h"
#include "pager/settings.h"
#include "scroll/settings.h"
#include "support/test_machine.h"

namespace {

using nlohmann::json;

struct Display {
    // The child's exit status, or 128 plus the signal number if a signal ended it, so an abort
    // (signal 6) shows as 134.
    int status = -1;
    // Stays null when the child left no report.
    json report;
};

// Runs `show` in a child on a fresh PC (keys, mode) after the start-up every
// program makes (screen selected, cursor hidden) and `prepare`.
Display display_run(const std::string& keys, uint8_t mode, const std::function<void()>& prepare,
                    const std::function<void()>& show) {
    // mkstemp creates the file and fills in its name. Just the name is needed here, so the
    // descriptor is closed at once.
    char path[] = "/tmp/batkit-help-XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    // The child works on its own copy of the virtual PC, so neither its screen nor its exit
    // touches the test process or the next display.
    pid_t pid = fork();
    if (pid == 0) {
        // Set in the child alone, which leaves the parent's environment as it was.
        setenv("BATKIT_REPORT", path, 1);
        test_machine_reset(keys, mode);
        screen_select();
        cursor_hide();
        if (prepare) prepare();
        show();
        // _exit skips the exit handlers, and the status differs from the 0 the tests expect, so a
        // return from show appears as a failed status.
        _exit(99);  // show_* must not return
    }
    int status = 0;
    // Reading waits for the child's end, since the report may be incomplete before that.
    waitpid(pid, &status, 0);
    Display d;
    d.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off: malformed text gives a discarded value
    // instead.
    if (!text.str().empty()) d.report = json::parse(text.str(), nullptr, false);
    unlink(path);
    return d;
}

// Pages are counted from 0 but shown from 1. The tab puts the text at column 8, and the two line
// ends make the body fill rows 5 and 6, which places the prompt in row 7.
void body_marker(int page) { console_printf("\tBODY OF PAGE %d\n\n", page + 1); }

Display usage_run(const UsageSettings* program, uint8_t attribute, const std::string& keys, uint8_t mode = 3,
                  const std::function<void()>& prepare = {}) {
    // The program's settings pointer and the colour are copied into the lambda, which runs in the
    // child.
    return display_run(keys, mode, prepare, [=] { show_usage_pages(*program, attribute, body_marker); });
}

// Passes no keys, because the chart ends without waiting for one. The settings are captured by
// reference, which holds since the display is over before this function returns.
Display chart_run(const ChartSettings& program, uint8_t attribute, uint8_t mode = 3, const std::function<void()>& prepare = {}) {
    return display_run("", mode, prepare, [&program, attribute] { show_color_chart(program, attribute); });
}

// The line character takes three bytes in UTF-8, so the text is built by appending strings and not
// with a fill character.
std::string rule(int width) {
    std::string r;
    for (int i = 0; i < width; ++i) r += "═";
    return r;
}

// Starts a test screen with one cell's attribute set, as a program would find it.
std::function<void()> attr_at(int row, int col, uint8_t attr) {
    // A cell is two bytes, the character and then its attribute, so row 12, column 39 has its
    // attribute at (12 * 80 + 39) * 2 + 1 = 1999. The write is returned as a function because it
    // has to happen in the child, after the screen is set up there.
    return [=] { video_memory(kColorSegment)[(row * 80 + col) * 2 + 1] = attr; };
}

}  // namespace

TEST(UsagePages, FrameOfEveryProgram) {
    struct Case {
        const UsageSettings* program;
        int indent;
        // Columns between the two sides of the frame, the sides not counted.
        int width;
        const char* title_start;
        int subtitle_col;
        const char* subtitle;  // page 1, row 3
        int prompt_col;
        const char* prompt;    // page 1, row 7 after the two-line test body
    } cases[] = {
        {&velk::kUsageSettings, 0, 78, "   VELK Ver 2.00", 20, "»»» A Batch File Popup Message Utility «««", 16,
         "»»» ESC Key Exits, Any Other Key Shows Options «««"},
        {&torquine::kUsageSettings, 1, 76, " TORQUINE Ver 2.00", 21, "»»» A Batch File Popup Menu Utility «««", 3,
         "»»» Press the Escape Key to Exit, or Any Other Key to View More Help! «««"},
        {&skeldon::kUsageSettings, 0, 78, "  SKELDON  Ver 1.2", 23, "»»» A Batch File Job Utility «««", 25,
         "»»» Press Any Key to Exit «««"},
        {&murlo::kUsageSettings, 2, 73, "  MURLO Ver 1.2", 22, "»»» A Text File Display Utility «««", 25,
         "»»» Press Any Key to Exit «««"},
        {&fenk::kUsageSettings, 2, 74, "   FENK Ver 2.0", 24, "»»» Screen Clearing Utility «««", 25,
         "»»» Press Any Key to Exit «««"},
        {&garnovel::kUsageSettings, 0, 78, "  GARNOVEL Ver 1.2", 20, "»»» A Batch File Information Utility «««", 25,
         "»»» Press Any Key to Exit «««"},
        {&pellivan::kUsageSettings, 2, 74, " PELLIVAN Ver 2.0", 20, "»»» Scrolling Screen Message Utility «««", 25,
         "»»» Press Any Key to Exit «««"},
    };
    for (const Case& c : cases) {
        // The snapshot is taken while the first page waits for its key. Two keys follow because
        // some programs have a second page; a program with a single page ends at the first of
        // them.
        Display d = usage_run(c.program, 0x07, "<snap>xx");
        std::string where = c.title_start;
        ASSERT_EQ(d.status, 0) << where;
        // Stops here without a snapshot, as the next lines index into the list.
        ASSERT_EQ(d.report["snaps"].size(), 1u) << where;
        const json& page = d.report["snaps"][0];
        std::string pad(static_cast<std::size_t>(c.indent), ' ');
        // What remains of the 80 columns after indent, frame and both sides. With indent 2 and
        // width 73 that is 3 blanks, and with indent 0 and width 78 none.
        std::string tail(static_cast<std::size_t>(80 - c.indent - c.width - 2), ' ');
        EXPECT_EQ(report_row(page, 0), pad + "╔" + rule(c.width) + "╗" + tail) << where;
        EXPECT_EQ(report_row(page, 2), pad + "╚" + rule(c.width) + "╝" + tail) << where;
        // rfind from position 0 can match at the very start and nowhere else, so this checks how
        // the row begins.
        EXPECT_EQ(report_row(page, 1).rfind(pad + "║" + c.title_start, 0), 0u) << where;
        // The title text is exactly W wide: the closing side follows it directly.
        EXPECT_EQ(report_char(page, 1, c.indent + c.width + 1), 0xBA) << where;
        EXPECT_EQ(report_char(page, 1, c.indent + c.width), ' ') << where;
        EXPECT_EQ(rtrim(report_row(page, 3)), std::string(static_cast<std::size_t>(c.subtitle_col), ' ') + c.subtitle)
            << where;
        EXPECT_EQ(rtrim(report_row(page, 4)), "") << where;
        EXPECT_EQ(rtrim(report_row(page, 5)), "        BODY OF PAGE 1") << where;
        EXPECT_EQ(rtrim(report_row(page, 7)), std::string(static_cast<std::size_t>(c.prompt_col), ' ') + c.prompt)
            << where;
        EXPECT_FALSE(page["cursor"]["visible"].get<bool>()) << where << ": hidden while shown";
        EXPECT_TRUE(d.report["cursor"]["visible"].get<bool>()) << where << ": visible after the end";
    }
}

// Esc leaves at once, and other keys lead on until the last page, where any key leaves. The body
// text left in row 5 tells which page was the last one shown.
TEST(UsagePages, KeysLeadThroughThePagesAndEndWithStatusZero) {
    struct Case {
        const char* name;
        const UsageSettings* program;
        const char* keys;
        const char* last_body;  // what stays on the screen
    } cases[] = {
        {"Esc on page 1 leaves", &torquine::kUsageSettings, "<Esc>", "BODY OF PAGE 1"},
        {"Enter leads to page 2", &torquine::kUsageSettings, "<Enter><Esc>", "BODY OF PAGE 2"},
        {"a letter leads to page 2", &velk::kUsageSettings, "q<Enter>", "BODY OF PAGE 2"},
        {"F1 leads to page 2", &torquine::kUsageSettings, "<F1>x", "BODY OF PAGE 2"},
        {"Esc on a single page leaves", &murlo::kUsageSettings, "<Esc>", "BODY OF PAGE 1"},
        {"any key on a single page leaves", &pellivan::kUsageSettings, "z", "BODY OF PAGE 1"},
    };
    for (const Case& c : cases) {
        Display d = usage_run(c.program, 0x07, c.keys);
        EXPECT_EQ(d.status, 0) << c.name;
        // Page 2 puts its body in the same row as page 1, so the screen must have been cleared in
        // between.
        EXPECT_EQ(rtrim(report_row(d.report, 5)), std::string("        ") + c.last_body) << c.name;
    }
    // Page 2's own prompt asks for a key to leave.
    Display d = usage_run(&torquine::kUsageSettings, 0x07, "x<snap>x");
    EXPECT_EQ(rtrim(report_row(d.report["snaps"][0], 7)).substr(25), "»»» Press Any Key to Exit «««");
}

TEST(UsagePages, PageColourFollowsEachProgramsRule) {
    struct Case {
        const char* name;
        const UsageSettings* program;
        uint8_t expected;
    } cases[] = {
        // The screen starts with 0x1E at the centre and 0x4E at the top-left;
        // the programs pass 0x1E as the colour they read at start.
        {"VELK uses its saved colour", &velk::kUsageSettings, 0x1E},
        {"TORQUINE uses grey", &torquine::kUsageSettings, 0x07},
        {"SKELDON reads the top-left cell", &skeldon::kUsageSettings, 0x4E},
        {"MURLO uses its saved colour", &murlo::kUsageSettings, 0x1E},
        {"FENK uses its clearing colour", &fenk::kUsageSettings, 0x1E},
        {"GARNOVEL uses grey", &garnovel::kUsageSettings, 0x07},
        {"PELLIVAN uses grey", &pellivan::kUsageSettings, 0x07},
    };
    // Three different values tell the colour sources apart: 0x1E for the passed colour, 0x4E for
    // the top-left cell and 0x07 for fixed grey.
    auto prepare = [] {
        attr_at(12, 39, 0x1E)();
        attr_at(0, 0, 0x4E)();
    };
    for (const Case& c : cases) {
        Display d = usage_run(c.program, 0x1E, "<Esc>", 3, prepare);
        ASSERT_EQ(d.status, 0) << c.name;
        // Corners, edges and centre stand for the whole screen: the colour must reach the cells
        // without text too.
        for (int row : {0, 12, 24})
            for (int col : {0, 39, 79}) EXPECT_EQ(report_attr(d.report, row, col), c.expected) << c.name;
    }
}

TEST(ColorChart, StandardLayoutAndSamples) {
    // The top-left cell starts as 0x1E, so finding grey there later proves that the chart cleared
    // the screen with its own colour.
    Display d = chart_run(murlo::kChartSettings, 0x1E, 3, attr_at(0, 0, 0x1E));
    ASSERT_EQ(d.status, 0);
    const json& r = d.report;
    EXPECT_EQ(rtrim(report_row(r, 0)), "MURLO Color Attributes: Foreground + Background = Screen Color");
    EXPECT_EQ(rtrim(report_row(r, 2)), "Foreground Attributes:");
    EXPECT_EQ(rtrim(report_row(r, 4)), "Black       0 *          Gray            8  *");
    EXPECT_EQ(rtrim(report_row(r, 11)), "Light Gray  7 *          White          15  *");
    EXPECT_EQ(rtrim(report_row(r, 13)), "Background Attributes:");
    EXPECT_EQ(rtrim(report_row(r, 15)), "Black   0  *    Blue     16   *");
    EXPECT_EQ(rtrim(report_row(r, 18)), "Brown  96  *    White   112   *");
    EXPECT_EQ(rtrim(report_row(r, 20)), "Add Decimal 128 to Background Attribute for Blinking Text.  *");
    EXPECT_EQ(rtrim(report_row(r, 21)), "Foreground + Background + 128 = Blinking Text.");
    EXPECT_EQ(rtrim(report_row(r, 22)), "");
    // String positions equal screen columns here because these rows are plain ASCII. The first
    // search finds the left sample, the second the name that starts the right half.
    for (int row = 4; row <= 11; ++row) {
        EXPECT_EQ(report_row(r, row).find_first_not_of(' ', 13), 14u) << "row " << row;
        EXPECT_EQ(report_row(r, row).find_first_not_of(' ', 15), 25u) << "row " << row << ": right part at column 24";
    }
    // A foreground sample is drawn in its own number, except black and dark grey, which get a
    // light grey background to be visible: 0 becomes 0x70 and 8 becomes 0x78. A background sample
    // carries bright white on top, so blue is 16 + 15 = 0x1F. The blinking one adds 128 to that
    // and gives 0x9F.
    struct Sample {
        int row, col, attr;
    } samples[] = {
        {4, 14, 0x70},  {4, 44, 0x78},  {5, 14, 0x01},  {5, 44, 0x09},  {11, 14, 0x07}, {11, 44, 0x0F},
        {15, 11, 0x0F}, {16, 11, 0x2F}, {17, 11, 0x4F}, {18, 11, 0x6F}, {15, 30, 0x1F}, {16, 30, 0x3F},
        {17, 30, 0x5F}, {18, 30, 0x7F}, {20, 60, 0x9F},
    };
    for (const Sample& s : samples) {
        EXPECT_EQ(report_char(r, s.row, s.col), '*') << s.row << "," << s.col;
        EXPECT_EQ(report_attr(r, s.row, s.col), s.attr) << s.row << "," << s.col;
    }
    EXPECT_EQ(report_attr(r, 0, 0), 0x07) << "cleared to grey, not to the screen's colour";
    EXPECT_EQ(report_attr(r, 24, 79), 0x07);
    // The cursor ends at the start of the row below the last line of text, where a command prompt
    // can follow.
    EXPECT_EQ(r["cursor"]["row"], 22);
    EXPECT_EQ(r["cursor"]["col"], 0);
    EXPECT_TRUE(r["cursor"]["visible"].get<bool>());
}

// Checks mainly where each program departs from the standard chart, in its colours, headings or
// layout.
TEST(ColorChart, VariantsOfTheOtherPrograms) {
    // VELK: its saved colour; the other samples as standard.
    Display velk = chart_run(velk::kChartSettings, 0x1E);
    EXPECT_EQ(rtrim(report_row(velk.report, 0)), "VELK Color Attributes: Foreground + Background = Screen Color");
    EXPECT_EQ(report_attr(velk.report, 0, 0), 0x1E);
    EXPECT_EQ(report_attr(velk.report, 18, 30), 0x7F);

    Display torquine = chart_run(torquine::kChartSettings, 0x1E);
    EXPECT_EQ(report_attr(torquine.report, 0, 0), 0x07);
    // The standard sample here is bright white, 0x7F. This program keeps the background 0x70 and
    // uses foreground 1.
    EXPECT_EQ(report_attr(torquine.report, 18, 30), 0x71) << "blue asterisk on light grey";

    // FENK: two heading lines, the rest laid out as the standard chart.
    Display fenk = chart_run(fenk::kChartSettings, 0x1E);
    EXPECT_EQ(rtrim(report_row(fenk.report, 0)), "FENK [+Color Attribute]");
    EXPECT_EQ(rtrim(report_row(fenk.report, 1)), "► Foreground Attribute + Background Attribute = Color Attribute");
    // The second heading line takes the row the standard chart leaves blank, so everything from
    // row 2 down stays in place.
    EXPECT_EQ(rtrim(report_row(fenk.report, 2)), "Foreground Attributes:");
    EXPECT_EQ(report_attr(fenk.report, 20, 60), 0x9F);
    EXPECT_EQ(fenk.report["cursor"]["row"], 22);

    // SKELDON: short lines one row lower, no samples, no third blinking line.
    Display skeldon = chart_run(skeldon::kChartSettings, 0x1E);
    const json& s = skeldon.report;
    EXPECT_EQ(rtrim(report_row(s, 0)), "SKELDON [+Color Attribute]");
    EXPECT_EQ(rtrim(report_row(s, 3)), "Foreground Attributes:");
    EXPECT_EQ(rtrim(report_row(s, 5)), "Black       0    Gray            8");
    EXPECT_EQ(rtrim(report_row(s, 21)), "Add decimal 128 to background attribute for Blinking Text");
    // The full stop matters: the line in row 21 ends in "Blinking Text" without one, so the search
    // finds just the sentence that this chart leaves out.
    EXPECT_EQ(s["console"].get<std::string>().find("Blinking Text."), std::string::npos);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(report_row(s, row).find('*'), std::string::npos) << "row " << row;
    EXPECT_EQ(s["cursor"]["row"], 22);
}

// Mode 7 is the monochrome text mode. The names and numbers stay, and the asterisks are left out
// altogether, not merely drawn without colour.
TEST(ColorChart, MonochromeScreenHasNoSamples) {
    for (const ChartSettings* program : {&murlo::kChartSettings, &torquine::kChartSettings, &fenk::kChartSettings}) {
        Display d = chart_run(*program, 0x07, 7);
        ASSERT_EQ(d.status, 0);
        EXPECT_EQ(d.report["mode"], 7);
        // Cut to 13 columns, which end with the number and stop short of column 14, where a colour
        // screen has its sample.
        EXPECT_EQ(rtrim(report_row(d.report, 4)).substr(0, 13), "Black       0");
        for (int row = 0; row < 25; ++row)
            EXPECT_EQ(report_row(d.report, row).find('*'), std::string::npos) << "row " << row;
    }
}
