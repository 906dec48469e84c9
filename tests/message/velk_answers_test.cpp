// velk's answers: timed questions and their emulated durations, the saver's
// start, the input fields with the bell, INPUT handed back to the shell,
// and the information pages with their errorlevels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/test_machine.h"

namespace {

using Json = nlohmann::json;

ProgramOptions with_keys(std::string keys, std::vector<std::string> env = {}) {
    ProgramOptions options;
    options.keys = std::move(keys);
    options.env = std::move(env);
    return options;
}

std::string cells(const Json& holder, int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c) text += static_cast<char>(report_char(holder, row, c));
    return text;
}

double elapsed_s(const ProgramRun& run) { return run.report["elapsed_us"].get<double>() / 1e6; }

// A temporary hand-off file for the parent environment.
struct EnvFile {
    std::string path;
    EnvFile() {
        char name[] = "/tmp/velk-env-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    ~EnvFile() { std::remove(path.c_str()); }
    std::string assignment() const { return "BATKIT_ENVFILE=" + path; }
};

TEST(VelkAnswers, TimedQuestions) {
    // "/sask" left alone: 100 spinner steps of 111 113 us, then yes.
    ProgramRun alone = run_program("velk", {"/sask", "Format?"}, with_keys(""));
    EXPECT_EQ(alone.status, 1);
    EXPECT_NEAR(elapsed_s(alone), 11.11, 0.1);

    // "/task" answered no after 10 s: ends at once with 0.
    ProgramRun no = run_program("velk", {"/task", "Format?"}, with_keys("<wait 10s>n"));
    EXPECT_EQ(no.status, 0);
    EXPECT_NEAR(elapsed_s(no), 10.0, 0.2);

    // "/task" left alone runs about 283 s without the saver, then yes.
    ProgramRun task = run_program("velk", {"/task", "Format?"}, with_keys("<wait 280s><snap>"));
    EXPECT_EQ(task.status, 1);
    EXPECT_NEAR(elapsed_s(task), 283.3, 0.5);
    const Json& s = task.report["snaps"][0];
    EXPECT_EQ(cells(s, 11, 36, 7), "Format?");  // still the window, no saver
    // The spinner turns on the "(y/n)?" row, second-last interior column: W = 16, right 47.
    std::string spinners = "|/\xC4\\";
    EXPECT_NE(spinners.find(static_cast<char>(report_char(s, 12, 45))), std::string::npos);
    EXPECT_EQ(report_attr(s, 12, 45), 0x1F);

    // Other keys are dropped; y still counts.
    EXPECT_EQ(run_program("velk", {"/sask"}, with_keys("x<Esc>Y")).status, 1);
}

TEST(VelkAnswers, SaverStartsAfterTheIdleTimeAndGivesTheWindowBack) {
    // 12 000 idle steps of 22 016 us: the saver starts at about 264.2 s.
    ProgramRun run = run_program("velk", {"/ask", "Still there?"},
                                 with_keys("<wait 263s><snap><wait 2s><snap>x<wait 1s><snap>y"));
    ASSERT_EQ(run.status, 1);
    const Json& before = run.report["snaps"][0];
    const Json& saver = run.report["snaps"][1];
    const Json& after = run.report["snaps"][2];
    EXPECT_EQ(cells(before, 11, 34, 12), "Still there?");
    int blanks = 0;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) blanks += report_char(saver, row, col) == ' ' ? 1 : 0;
    EXPECT_GE(blanks, 1990);  // a blank screen but for the spinner and its dots
    EXPECT_EQ(after["chars"], before["chars"]);  // the key that ended the saver was swallowed
    EXPECT_EQ(after["attrs"], before["attrs"]);
}

TEST(VelkAnswers, NumberInput) {
    struct Case {
        const char* keys;
        int status;
        int bells;
    } cases[] = {
        {"456<Enter>", 255, 0}, {"42<Enter>", 42, 0},  {"<Enter>", 0, 0},   {"1234<Enter>", 123, 1},
        {"a7b<Enter>", 7, 2},   {"12<Esc>", 0, 0},     {"<Bksp>9<Enter>", 9, 1},
    };
    for (const Case& c : cases) {
        ProgramRun run = run_program("velk", {"/erl", "Pick"}, with_keys(c.keys));
        EXPECT_EQ(run.status, c.status) << c.keys;
        EXPECT_EQ(run.report["stdout"].get<std::string>(), std::string(c.bells, '\a')) << c.keys;
    }
}

TEST(VelkAnswers, InputFieldOnTheScreen) {
    ProgramRun run = run_program("velk", {"/erl", "Pick"}, with_keys("<snap>42<wait 100ms><snap><Enter>"));
    ASSERT_EQ(run.status, 42);
    // One line: W = 25, H = 7 -> top 8, left 27; input row = 8 + 1 + 2.
    const Json& empty = run.report["snaps"][0];
    EXPECT_EQ(report_char(empty, 11, 38), 0xAF);
    EXPECT_EQ(report_char(empty, 11, 42), 0xAE);
    EXPECT_EQ(cells(empty, 12, 39, 3), "~~~");
    EXPECT_EQ(cells(empty, 13, 29, 22), "Press Return When Done");
    EXPECT_EQ(cells(empty, 14, 33, 14), "ESC Key Aborts");
    EXPECT_EQ(empty["cursor"]["visible"], true);
    EXPECT_EQ(empty["cursor"]["row"], 11);
    EXPECT_EQ(empty["cursor"]["col"], 39);
    const Json& typed = run.report["snaps"][1];
    EXPECT_EQ(cells(typed, 11, 39, 2), "42");
    EXPECT_EQ(report_attr(typed, 11, 39), 0x1F);
    EXPECT_EQ(typed["cursor"]["col"], 41);
    EXPECT_EQ(run.report["cursor"]["visible"], true);
    EXPECT_EQ(run.report["cursor"]["row"], 0);

    // The text field: markers at 7 and 72, 64 "~" from column 8.
    ProgramRun text = run_program("velk", {"/npt", "Name?"}, with_keys("abc<Bksp><wait 100ms><snap><Enter>"));
    const Json& t = text.report["snaps"][0];
    EXPECT_EQ(report_char(t, 11, 7), 0xAF);
    EXPECT_EQ(report_char(t, 11, 72), 0xAE);
    EXPECT_EQ(cells(t, 12, 8, 64), std::string(64, '~'));
    EXPECT_EQ(cells(t, 11, 8, 3), "ab ");
    EXPECT_EQ(t["cursor"]["col"], 10);
}

TEST(VelkAnswers, TextInputSetsInputInTheParentEnvironment) {
    EnvFile env;
    ProgramRun run = run_program("velk", {"/npt", "Name?"},
                                 with_keys("  hello world~<Enter>", {env.assignment(), "INPUT=old"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.report["env"]["set"]["INPUT"], "HELLO WORLD");
    EXPECT_EQ(run.report["stdout"], "\a");  // "~" is refused with the bell

    // Backspace after three characters keeps the first two.
    ProgramRun back = run_program("velk", {"/npt", "Name?"}, with_keys("abc<Bksp><Enter>", {env.assignment()}));
    EXPECT_EQ(back.report["env"]["set"]["INPUT"], "AB");

    // The 65th character is refused.
    ProgramRun full = run_program("velk", {"/npt"}, with_keys(std::string(65, 'q') + "<Enter>", {env.assignment()}));
    EXPECT_EQ(full.report["env"]["set"]["INPUT"], std::string(64, 'Q'));
    EXPECT_EQ(full.report["stdout"], "\a");

    // Esc, nothing typed or only blanks: 0, and an earlier INPUT stays.
    for (const char* keys : {"abc<Esc>", "<Enter>", "   <Enter>"}) {
        ProgramRun none = run_program("velk", {"/npt", "Name?"}, with_keys(keys, {env.assignment(), "INPUT=old"}));
        EXPECT_EQ(none.status, 0) << keys;
        EXPECT_TRUE(none.report["env"]["set"].empty()) << keys;
        EXPECT_TRUE(none.report["env"]["unset"].empty()) << keys;
    }

    // Without a parent environment there is nowhere to put it: 0.
    EXPECT_EQ(run_program("velk", {"/npt", "Name?"}, with_keys("hello<Enter>")).status, 0);
}

TEST(VelkAnswers, ClockPageHourAndRunningTime) {
    struct Case {
        const char* clock;
        int status;
        const char* time;
    } cases[] = {
        {"2026-12-16T00:15:00", 24, "12:15:00am"},
        {"2026-12-16T12:15:00", 12, "12:15:00pm"},
        {"2026-12-16T13:05:00", 13, " 1:05:00pm"},
        {"2026-12-16T09:59:00", 9, " 9:59:00am"},
    };
    for (const Case& c : cases) {
        ProgramRun run = run_program("velk", {"/td"}, with_keys("<snap>x", {std::string("BATKIT_CLOCK=") + c.clock}));
        EXPECT_EQ(run.status, c.status) << c.clock;
        // Three lines of 10 and 2: W = 16, H = 7 -> top 8, left 31; time at window column 4.
        EXPECT_EQ(cells(run.report["snaps"][0], 9, 35, 10), c.time) << c.clock;
        EXPECT_EQ(cells(run.report["snaps"][0], 10, 35, 10), "12/16/2026") << c.clock;
    }

    // The time on the screen follows the clock; the hour is that of the last time read.
    ProgramRun run = run_program("velk", {"/td"},
                                 with_keys("<wait 3.5s><snap><wait 60s>x", {"BATKIT_CLOCK=2026-12-16T10:59:58"}));
    EXPECT_EQ(cells(run.report["snaps"][0], 9, 35, 10), "11:00:01am");
    EXPECT_EQ(run.status, 11);
}

TEST(VelkAnswers, ClockPageSaverStartsAfter2550Steps) {
    // 2550 steps of 111 113 us: the saver starts at about 283.4 s; after
    // the key that ends it the clock runs on.
    ProgramRun run = run_program("velk", {"/td"}, with_keys("<wait 282s><snap><wait 3s><snap>x<wait 2s><snap>x"));
    ASSERT_EQ(run.status, 10);
    EXPECT_EQ(cells(run.report["snaps"][0], 10, 35, 10), "12/16/2026");
    EXPECT_NE(cells(run.report["snaps"][1], 10, 35, 10), "12/16/2026");
    EXPECT_EQ(cells(run.report["snaps"][2], 9, 35, 7), "10:04:4");  // 287 s after 10:00:00
}

TEST(VelkAnswers, InformationPages) {
    ProgramRun disk = run_program("velk", {"/dsk"}, with_keys("<snap>x"));
    std::string drives = report_row(disk.report["snaps"][0], 9);
    EXPECT_NE(drives.find("Logical Drives are C:"), std::string::npos) << drives;
    EXPECT_NE(report_row(disk.report["snaps"][0], 10).find("Working Directory = C:\\"), std::string::npos);
    EXPECT_NE(report_row(disk.report["snaps"][0], 11).find("Free Disk Bytes = "), std::string::npos);
    EXPECT_EQ(disk.status, 3);  // C: is current

    ProgramRun mem = run_program("velk", {"/mem"}, with_keys("<snap>x"));
    EXPECT_EQ(mem.status, 0);
    std::string all;
    for (int row = 0; row < 25; ++row) all += report_row(mem.report["snaps"][0], row) + "\n";
    EXPECT_NE(all.find("System Memory Information"), std::string::npos);
    EXPECT_NE(all.find("Regular Memory: "), std::string::npos);

    // User lines follow the page lines: "/eqp" with two more shows nine lines.
    ProgramRun eqp = run_program("velk", {"/eqp", "first", "second"}, with_keys("<snap>x"));
    EXPECT_EQ(eqp.status, 0);
    // Nine lines, longest 33 ("Number of LPT Printers Attached: n"): H = 13, top 5.
    const Json& e = eqp.report["snaps"][0];
    EXPECT_NE(report_row(e, 6).find("System Equipment List"), std::string::npos);
    EXPECT_NE(report_row(e, 9).find("Current Dos Boot Drive: C"), std::string::npos);
    EXPECT_NE(report_row(e, 14).find("second"), std::string::npos);
    EXPECT_NE(report_row(e, 16).find("Press Any Key"), std::string::npos);
}

}  // namespace
