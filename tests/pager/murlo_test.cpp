// murlo as a whole program on the virtual PC: the pages and the end marker
// as snaps, the refusals as notes in the report or bells on standard
// output, the tones of End, and the ends of the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/test_machine.h"

namespace {

using nlohmann::json;

struct Fixture {
    std::string path;
    explicit Fixture(const std::string& bytes) {
        path = "/tmp/murlo-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".txt";
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~Fixture() { std::remove(path.c_str()); }
    static inline int counter = 0;
};

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The screen murlo starts from: grey dots with a cyan top-left cell.
std::vector<uint8_t> start_screen() {
    std::vector<uint8_t> screen = screen_filled('.', 0x07);
    screen[1] = 0x30;
    return screen;
}

ProgramRun murlo(const std::vector<std::string>& args, const std::string& keys,
                 const std::vector<std::string>& env = {}) {
    ProgramOptions options;
    options.screen = start_screen();
    options.keys = keys;
    options.env = env;
    return run_program("murlo", args, options);
}

// The notes of the report as "hz/ticks" texts.
std::vector<std::string> notes(const json& report) {
    std::vector<std::string> out;
    for (const json& n : report["sound"]) out.push_back(std::to_string(n["hz"].get<int>()) + "/" + std::to_string(n["ticks"].get<int>()));
    return out;
}

const std::vector<std::string> kRefusal = {"262/3", "349/6", "220/9"};

void expect_left_cleared(const ProgramRun& run, const std::string& where) {
    EXPECT_EQ(run.status, 0) << where;
    for (int row : {0, 12, 24}) {
        EXPECT_EQ(rtrim(report_row(run.report, row)), "") << where;
        EXPECT_EQ(report_attr(run.report, row, 40), 0x30) << where;
    }
    EXPECT_EQ(run.report["cursor"]["row"], 0) << where;
    EXPECT_EQ(run.report["cursor"]["col"], 0) << where;
    EXPECT_TRUE(run.report["cursor"]["visible"].get<bool>()) << where;
}

}  // namespace

TEST(Murlo, PagesAndTheEndMarker) {
    Fixture file(numbered_lines(30));
    ProgramRun run = murlo({"+31", file.path}, "<snap><PgDn><snap><Up><snap><Esc>");
    ASSERT_EQ(run.report["snaps"].size(), 3u);
    const json& first = run.report["snaps"][0];
    std::string title = report_row(first, 0);
    EXPECT_NE(title.find(" " + file.path + " "), std::string::npos);
    EXPECT_EQ(report_attr(first, 0, 0), 112);
    EXPECT_EQ(rtrim(report_row(first, 1)), "line 0");
    EXPECT_EQ(rtrim(report_row(first, 22)), "line 21");
    EXPECT_EQ(report_attr(first, 5, 70), 31);
    std::string rule;
    for (int i = 0; i < 80; ++i) rule += "─";
    EXPECT_EQ(report_row(first, 23), rule);
    EXPECT_EQ(report_row(first, 24), " ▌↑▐ ▌↓▐ = Scroll  | PGDN/PGUP = New Page | HOME/END = Start/End | ESC = Exit   ");

    // The page that meets the end: the 8 remaining lines, then blank rows.
    const json& second = run.report["snaps"][1];
    EXPECT_EQ(rtrim(report_row(second, 1)), "line 22");
    EXPECT_EQ(rtrim(report_row(second, 8)), "line 29");
    EXPECT_EQ(rtrim(report_row(second, 10)), "");
    EXPECT_NE(report_row(second, 23).find("[ END OF FILE ]"), std::string::npos);
    EXPECT_EQ(report_attr(second, 23, 32), 240);
    EXPECT_EQ(report_attr(second, 23, 46), 240);
    EXPECT_EQ(report_attr(second, 23, 47), 112);

    // Up from there: the 22 lines before the last, in full.
    const json& third = run.report["snaps"][2];
    EXPECT_EQ(rtrim(report_row(third, 1)), "line 8");
    EXPECT_EQ(rtrim(report_row(third, 22)), "line 29");
    EXPECT_EQ(report_row(third, 23).find("END"), std::string::npos);
    expect_left_cleared(run, "after Esc");
}

// Refused keys: three notes while sound effects are on, the bell when
// Ctrl+S has switched them off, the notes again after a second Ctrl+S.
TEST(Murlo, RefusalsAndCtrlS) {
    Fixture file(numbered_lines(5));
    ProgramRun run = murlo({file.path}, "<Down><wait 500ms><Ctrl+S><Down>a<Ctrl+S><End><wait 500ms><Esc>");
    EXPECT_EQ(run.report["stdout"], "\a\a");
    std::vector<std::string> expected = kRefusal;
    expected.insert(expected.end(), kRefusal.begin(), kRefusal.end());
    EXPECT_EQ(notes(run.report), expected);
    expect_left_cleared(run, "refusals");

    // Without a sound device every refusal rings the bell and Ctrl+S does nothing.
    run = murlo({file.path}, "<Down><Ctrl+S><Down>x<F1><Esc>", {"BATKIT_SOUND=off"});
    EXPECT_EQ(run.report["stdout"], "\a\a\a\a");
    EXPECT_EQ(run.report["bells"].size(), 4u) << "every bell in the report";
    EXPECT_TRUE(run.report["sound"].empty());
}

// A held refused key: the repeats that come while the figure still plays
// add nothing, so the sound ends with the key; a refusal after the figure
// has played plays it again.
TEST(Murlo, HeldRefusalQueuesOneFigure) {
    Fixture file(numbered_lines(5));
    ProgramRun run = murlo({file.path}, "<Down><Down><Down><Down><Down><Down><wait 300ms><Down><Down><wait 500ms><Esc>");
    std::vector<std::string> expected = kRefusal;
    expected.insert(expected.end(), kRefusal.begin(), kRefusal.end());
    EXPECT_EQ(notes(run.report), expected);
    EXPECT_EQ(run.report["stdout"], "");
}

// End in a long file: a held tone rising 6 Hz a page, then the falling
// sweep of 24 one-tick notes from 330 Hz once the last page is shown.
TEST(Murlo, EndRunsWithRisingTonesAndFallingSweep) {
    Fixture file(numbered_lines(20000));
    ProgramRun run = murlo({file.path}, "<End><snap><wait 1s><End><wait 1s><Esc>");
    std::vector<std::string> n = notes(run.report);
    ASSERT_GT(n.size(), 24u + 3u + 10u);
    std::size_t held = 0;
    while (held < n.size() && n[held].ends_with("/0")) {
        EXPECT_EQ(n[held], std::to_string(131 + 6 * held) + "/0");
        ++held;
    }
    EXPECT_GE(held, 10u);
    ASSERT_EQ(n.size(), held + 24 + 3);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(n[held + k], std::to_string(330 - 13 * k) + "/1");
    // End again at the end: the refusal, no sweep.
    EXPECT_EQ(std::vector<std::string>(n.end() - 3, n.end()), kRefusal);
    // The sweep begins after the last page, on the tick after the tones.
    const json& sound = run.report["sound"];
    EXPECT_GT(sound[held]["t_us"].get<uint64_t>(), sound[held - 1]["t_us"].get<uint64_t>());
    const json& last_page = run.report["snaps"][0];
    EXPECT_EQ(rtrim(report_row(last_page, 1)), "line 12778");
    EXPECT_EQ(rtrim(report_row(last_page, 22)), "line 12799");
    EXPECT_NE(report_row(last_page, 23).find("[ END OF FILE ]"), std::string::npos);
}

// A UTF-8 text file is shown a character a cell, through code page 437
// with '?' for characters it lacks; any other file byte for byte.
TEST(Murlo, Utf8TextShownByCharacters) {
    std::string e_acute = "\xC3\xA9";
    std::string eighty_one;
    for (int i = 0; i < 81; ++i) eighty_one += e_acute;
    struct Case {
        std::string bytes;
        std::vector<std::string> rows;  // rows 1, 2, ... as the report shows them
    } cases[] = {
        {"80 \xC3\x97 25 \xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9\n\xE4\xB8\xAD\xE6\x96\x87!\n", {"80 ¿ 25 ─┐ café", "¿¿!"}},
        // 81 characters of two bytes: 80 cells, then the last on the next line.
        {eighty_one + "\n", {eighty_one.substr(0, 160), "é"}},
        // A tab still gives its eight blanks after a character of two bytes.
        {e_acute + "\tx\n", {"é        x"}},
        // Not UTF-8 (Latin-1): byte for byte, as code page 437 shows them.
        {"caf\xE9 \xC3\n", {"cafΘ ├"}},
    };
    for (const Case& c : cases) {
        Fixture file(c.bytes);
        ProgramRun run = murlo({file.path}, "<snap><Esc>");
        ASSERT_EQ(run.report["snaps"].size(), 1u);
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(rtrim(report_row(run.report["snaps"][0], static_cast<int>(i) + 1)), c.rows[i]) << c.bytes;
        }
    }
}

TEST(Murlo, CommandLineForms) {
    Fixture file(numbered_lines(3));
    struct Case {
        std::vector<std::string> args;
        const char* keys;
        const char* expect_in_screen;  // "" for a cleared screen
    };
    const Case cases[] = {
        {{}, "<Enter>", "MURLO USE: (80 X 25 Color or Monochrome Text Modes)"},
        {{"COLOR"}, "<Enter>", "Black"},
        {{"/C"}, "<Enter>", "Black"},
        {{"0", file.path}, "", ""},
        {{"abc", file.path}, "", ""},
    };
    for (const Case& c : cases) {
        ProgramRun run = murlo(c.args, c.keys);
        std::string where = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(run.status, 0) << where;
        std::string screen;
        for (int row = 0; row < 25; ++row) screen += report_row(run.report, row) + "\n";
        if (*c.expect_in_screen) EXPECT_NE(screen.find(c.expect_in_screen), std::string::npos) << where << screen;
        else expect_left_cleared(run, where);
        EXPECT_TRUE(run.report["sound"].empty()) << where;
    }
}

TEST(Murlo, CannotOpen) {
    for (const std::string path : {"/nonexistent/NOPE.TXT", "/tmp"}) {
        ProgramRun run = murlo({path}, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.report["console"], "MURLO Can't Open " + path + " \nCheck File or Path Name !\n") << path;
        EXPECT_EQ(run.report["stdout"], "\a");
        EXPECT_EQ(report_attr(run.report, 10, 10), 0x30);
        EXPECT_TRUE(run.report["cursor"]["visible"].get<bool>());
        EXPECT_TRUE(run.report["sound"].empty());
    }
}
