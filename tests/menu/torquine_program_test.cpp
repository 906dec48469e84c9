// Whole-program runs of torquine on the virtual PC: the pages it draws,
// the errorlevels of choices on every page, clicks, the saver, the hot keys
// and the menus it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace {

using Json = nlohmann::json;

// The started-on screen's centre cell is 0x1E: every end clears to it.
ProgramOptions on_blue(std::string keys, std::vector<std::string> env = {}) {
    ProgramOptions options;
    options.keys = std::move(keys);
    options.screen = screen_filled('.', 0x1E);
    // A fixed evening time makes the status row predictable and puts the pm form on screen. It is
    // added to the caller's settings, not put in their place.
    env.push_back("BATKIT_CLOCK=1994-03-07T21:05:07");
    options.env = std::move(env);
    return options;
}

ProgramRun torquine(const std::vector<std::string>& args, const std::string& keys,
                    std::vector<std::string> env = {}) {
    return run_program("torquine", args, on_blue(keys, std::move(env)));
}

// Builds the plain form with numbered selections, so a cell's text tells which selection was drawn
// there.
std::vector<std::string> menu_of(int count, int length = 5) {
    std::vector<std::string> args = {"176", "Main"};
    for (int i = 1; i <= count; ++i) {
        std::string text = "S" + std::to_string(i);
        // Pads with dashes up to length, as in "S1---" and "S17--". The maximum keeps resize from
        // cutting a text that is already longer.
        text.resize(static_cast<std::size_t>(std::max(length, static_cast<int>(text.size()))), '-');
        args.push_back(text);
    }
    return args;
}

// Reads the characters as raw code page bytes from a final report or a snap. The caller keeps col
// + count within the row.
std::string cells(const Json& holder, int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c) text += static_cast<char>(report_char(holder, row, c));
    return text;
}

// Returns a reference into run.report, so the run has to outlive it, and index must be below the
// number of snaps taken.
const Json& snap(const ProgramRun& run, int index) { return run.report["snaps"][index]; }

// Samples the corners, the edge middles and the centre instead of the whole screen, then requires
// a visible cursor at the top left.
void expect_cleared_end(const ProgramRun& run) {
    for (int row : {0, 12, 24})
        for (int col : {0, 39, 79}) {
            EXPECT_EQ(report_char(run.report, row, col), ' ') << row << "," << col;
            EXPECT_EQ(report_attr(run.report, row, col), 0x1E) << row << "," << col;
        }
    EXPECT_EQ(run.report["cursor"]["row"], 0);
    EXPECT_EQ(run.report["cursor"]["col"], 0);
    EXPECT_EQ(run.report["cursor"]["visible"], true);
}

TEST(TorquineProgram, ThreeSelectionPage) {
    // The snap is taken with the menu still up; Enter then chooses the entry the bar starts on,
    // which gives errorlevel 1.
    ProgramRun run = torquine({"176", "Main", "One", "Two", "Three"}, "<snap><Enter>");
    ASSERT_EQ(run.status, 1) << run.stderr_text;
    const Json& s = snap(run, 0);
    EXPECT_EQ(report_char(s, 5, 5), 176);
    EXPECT_EQ(report_attr(s, 5, 5), 0x30);
    // Status row: grey, the date and time in 0x70 (the clock step rewrites them in 0x78).
    EXPECT_EQ(cells(s, 0, 10, 10), "03/07/1994");
    // Seconds are left out because the clock runs on before the snap. The text is 11 wide from
    // column 60, so "pm" stands at 60 + 9.
    EXPECT_EQ(cells(s, 0, 60, 11).substr(0, 6), " 9:05:");
    EXPECT_EQ(cells(s, 0, 69, 2), "pm");
    EXPECT_EQ(report_attr(s, 0, 0), 0x78);
    // Window 10,35 - 14,43, double frame, title on the top line at window column 3.
    EXPECT_EQ(report_char(s, 10, 35), 0xC9);
    // 0xC9 and 0xBC are the top left and bottom right double-line corners of code page 437, so the
    // two checks fix the window's position and size.
    EXPECT_EQ(report_char(s, 14, 43), 0xBC);
    EXPECT_EQ(report_attr(s, 10, 35), 0x1B);
    EXPECT_EQ(cells(s, 10, 38, 4), "Main");
    EXPECT_EQ(cells(s, 11, 37, 3), "One");
    // The bar covers the full interior, columns 36 to 42, and not just the three letters of the
    // entry.
    for (int col = 36; col <= 42; ++col) EXPECT_EQ(report_attr(s, 11, col), 0x70) << col;
    EXPECT_EQ(report_attr(s, 12, 37), 0x1F);
    // One row below and one column right of the window's corner at 14,43.
    EXPECT_EQ(report_attr(s, 15, 44), 0x08) << "shadow";
    expect_cleared_end(run);
}

// The bar starts on the first entry and wraps both ways, so Up at once lands on the third. Both
// ways of leaving without a choice give 0, and each ending must clear the screen.
TEST(TorquineProgram, BarKeysAndEndings) {
    struct Case {
        const char* keys;
        int exit;
    } cases[] = {
        {"<Down><Enter>", 2},
        {"<Down><Down><Down><Enter>", 1},  // wraps back to One
        {"<Up><Enter>", 3},
        {"<Esc>", 0},
        {"<Ctrl+C>", 0},
        {"xy<PgDn><Down><Enter>", 2},  // keys without an action only beep
    };
    for (const Case& c : cases) {
        ProgramRun run = torquine({"176", "Main", "One", "Two", "Three"}, c.keys);
        EXPECT_EQ(run.status, c.exit) << c.keys << run.stderr_text;
        expect_cleared_end(run);
    }
    ProgramRun beeps = torquine({"176", "Main", "One", "Two"}, "x<PgDn><Esc>");
    // One bell for x and one for PgDn; Esc adds none.
    EXPECT_EQ(beeps.report["stdout"], "\a\a");
}

// On page 1 of a paged menu Up wraps from the first entry to More, and Enter there opens page 2
// with the bar on Back. One Down then reaches selection 17. With 48 selections, two Ups on page 2
// go from Back to More and on to selection 32.
TEST(TorquineProgram, ChoicesOnEveryPage) {
    struct Case {
        int count;
        const char* keys;
        int exit;
    } cases[] = {
        {1, "<Enter>", 1},
        {16, "<Up><Enter>", 16},
        {17, "<Up><Enter><Down><Enter>", 17},                     // 16 + 1
        {18, "<Up><Enter><Down><Down><Enter>", 18},
        {32, "<Up><Enter><Up><Enter>", 32},
        {33, "<Up><Enter><Up><Enter><Down><Enter>", 33},          // 16 + 16 + 1
        {48, "<Up><Enter><Up><Enter><Up><Enter>", 48},
        {48, "<Up><Enter><Down><Enter>", 17},
        {48, "<Up><Enter><Up><Up><Enter>", 32},
        {48, "<Up><Enter><Up><Enter><Enter><Enter><Esc>", 0},     // Back on page 3 and page 2
        {18, "<Up><Enter><Enter><Enter>", 1},                     // Back shows page 1, bar on entry 1
        {18, "<Up><Enter><Up><Enter>", 18},                       // Up on Back wraps to the last entry
    };
    for (const Case& c : cases) {
        ProgramRun run = torquine(menu_of(c.count), c.keys);
        EXPECT_EQ(run.status, c.exit) << c.count << " " << c.keys << run.stderr_text;
    }
}

TEST(TorquineProgram, PagesOfFortyEightSelections) {
    // One snap on each of the three pages; Esc on the last page leaves with 0.
    ProgramRun run = torquine(menu_of(48), "<snap><Up><Enter><snap><Up><Enter><snap><Esc>");
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    // Page 1: 16 selections and More, rows 18: top 3, bottom 21, width 11.
    const Json& p1 = snap(run, 0);
    EXPECT_EQ(report_char(p1, 3, 34), 0xC9);
    EXPECT_EQ(report_char(p1, 21, 34), 0xC8);
    // Page 1 has no Back, so its first selection is directly under the title line, and More is 17
    // rows below the top at 3 + 17 = 20.
    EXPECT_EQ(cells(p1, 4, 36, 5), "S1---");
    // 0xAF and 0xAE are the double angle marks of code page 437, here pointing in towards the
    // word.
    EXPECT_EQ(cells(p1, 20, 36, 8), "\xAF More \xAE");
    // Page 2: Back, 16 selections, More, rows 19: top 2.
    const Json& p2 = snap(run, 1);
    EXPECT_EQ(report_char(p2, 2, 34), 0xC9);
    EXPECT_EQ(cells(p2, 3, 36, 8), "\xAF Back \xAE");
    EXPECT_EQ(report_attr(p2, 3, 36), 0x70) << "the bar starts on Back";
    // Back has taken row 3, so selection 17 is on row 4 and More, the 18th entry, is on 2 + 18 =
    // 20.
    EXPECT_EQ(cells(p2, 4, 36, 5), "S17--");
    EXPECT_EQ(cells(p2, 20, 36, 8), "\xAF More \xAE");
    // Page 3: Back and 16 selections.
    const Json& p3 = snap(run, 2);
    EXPECT_EQ(report_char(p3, 3, 34), 0xC9);
    // Back is on row 4, which puts selection 33 on row 5 and selection 48 on 5 + 15 = 20.
    EXPECT_EQ(cells(p3, 5, 36, 5), "S33--");
    EXPECT_EQ(cells(p3, 20, 36, 5), "S48--");
}

// Clicks give row, then column. The window is at 10,35 to 14,43, so row 13 is the third entry.
// Either button chooses, and a click that hits no entry leaves the menu waiting for the next
// event.
TEST(TorquineProgram, Clicks) {
    std::vector<std::string> three = {"176", "Main", "One", "Two", "Three"};
    struct Case {
        const char* keys;
        int exit;
    } cases[] = {
        {"<click 13 40>", 3},                   // the interior row of entry 3
        {"<click 11 42 right>", 1},
        {"<click 10 40><click 14 40><click 12 35><click 2 2><Esc>", 0},  // title line, frames, outside
        {"<mouse 12 40><Enter>", 1},             // a move alone chooses nothing
        // Pointer events in a row: each one is seen by a mouse look.
        {"<click 5 5><click 13 40>", 3},
        {"<mouse 3 3><click 13 40>", 3},
        {"<click 13 40 right><click 11 42>", 3},
    };
    for (const Case& c : cases) {
        ProgramRun run = torquine(three, c.keys);
        EXPECT_EQ(run.status, c.exit) << c.keys << run.stderr_text;
    }
    // More by click: page 1 of 18 has More on row 20; page 2 (top 10) its
    // second selection on row 13.
    ProgramRun paged = torquine(menu_of(18), "<click 20 38><snap><click 13 38>");
    EXPECT_EQ(paged.status, 18) << paged.stderr_text;
    EXPECT_EQ(paged.report["snaps"].size(), 1u);
    // The click that chose entry 3 above does nothing here, and the run ends with 124 instead of
    // an errorlevel.
    ProgramRun none = torquine(three, "<click 13 40>", {"BATKIT_MOUSE=none"});
    EXPECT_EQ(none.status, 124) << "without a driver clicks are not looked for";
}

// Snap 0 is the fresh menu, snap 1 is taken just before the saver is due, snap 2 about two seconds
// later with the saver on, and snap 3 after the key that ends it. Down and Enter then choose entry
// 2, so the bar was still on the first.
TEST(TorquineProgram, SaverAfterQuietPassesAndTheKeyThatEndsIt) {
    // 4201 passes of 62.5 ms: the saver starts at about 262.6 s.
    ProgramRun run = torquine({"176", "Main", "One", "Two", "Three"},
                              "<snap><wait 262s><snap><wait 2s><snap>x<snap><Down><Enter>");
    ASSERT_EQ(run.status, 2) << run.stderr_text;
    const Json& before = snap(run, 1);
    const Json& saver = snap(run, 2);
    const Json& after = snap(run, 3);
    EXPECT_EQ(report_char(before, 5, 5), 176) << "still the menu at 262 s";
    int blank = 0;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) blank += report_attr(saver, row, col) == 0x07;
    EXPECT_GT(blank, 1900) << "the saver's blank screen";
    // Row 0 is left out because its clock has moved on by minutes; the rest must be restored
    // exactly.
    for (int row = 1; row < 25; ++row) EXPECT_EQ(after["attrs"][row], snap(run, 0)["attrs"][row]) << row;
    for (int row = 1; row < 25; ++row) EXPECT_EQ(after["chars"][row], snap(run, 0)["chars"][row]) << row;
    // A mouse move ends the saver too, and is used up.
    ProgramRun moved = torquine({"176", "Main", "One", "Two", "Three"}, "<wait 264s><mouse 3 3><snap><Esc>");
    EXPECT_EQ(moved.status, 0);
    EXPECT_EQ(report_char(snap(moved, 0), 5, 5), 176);
}

TEST(TorquineProgram, HotKeysRunTheirCommandsAndComeBack) {
    std::vector<std::string> menu = menu_of(18);
    // children lists the commands in the order they must run. An x in keys answers the prompt that
    // follows some commands; in the F4 case b names the drive first. F6 depends on the DOS
    // version: with 6.20 it runs SCANDISK instead of CHKDSK.
    struct Case {
        const char* keys;
        std::vector<std::string> children;
        std::vector<std::string> env;
    } cases[] = {
        {"<F2>x", {"TIME", "DATE"}, {}},
        {"<F3>x", {"Tree | more"}, {}},
        {"<F5>", {"MSD"}, {}},
        {"<F6>x", {"CHKDSK /f"}, {}},
        {"<F6>", {"SCANDISK"}, {"BATKIT_DOSVER=6.20"}},
        {"<F7><F8><F9><F10>", {"MSAV", "HELP", "DEFRAG", "EDIT"}, {}},
        {"<F4>bx", {"FORMAT b:"}, {}},
    };
    for (const Case& c : cases) {
        // On page 2, bar on its third entry: the menu must come back exactly.
        std::string keys = std::string("<Up><Enter><Down><Down><snap>") + c.keys + "<snap><Enter>";
        ProgramRun run = torquine(menu, keys + "x", c.env);
        // The third entry of page 2 is selection 18, so this status shows that both the page and
        // the bar survived the command.
        ASSERT_EQ(run.status, 18) << c.keys << run.stderr_text;
        EXPECT_EQ(run.report["children"], Json(c.children)) << c.keys;
        const Json& before = snap(run, 0);
        const Json& after = snap(run, 1);
        // The comparison starts below the status row, whose clock may have changed while the
        // commands ran.
        for (int row = 1; row < 25; ++row) {
            EXPECT_EQ(after["chars"][row], before["chars"][row]) << c.keys << " row " << row;
            EXPECT_EQ(after["attrs"][row], before["attrs"][row]) << c.keys << " row " << row;
        }
        // The menu hides the cursor, so it has to be hidden again after a command has used the
        // screen.
        EXPECT_FALSE(after["cursor"]["visible"]) << c.keys;
    }
}

// BATKIT_HOTKEYS=off: every function key rings the bell and nothing runs;
// the menu stays as it was and goes on taking keys.
TEST(TorquineProgram, HotKeysOffAreKeysWithNoAction) {
    std::vector<std::string> menu = menu_of(18);
    std::string f_keys = "<F1><F2><F3><F4><F5><F6><F7><F8><F9><F10>";
    ProgramRun run = torquine(menu, "<Down><snap>" + f_keys + "<snap><Enter>", {"BATKIT_HOTKEYS=off"});
    // Down put the bar on entry 2 before the function keys, and Enter still finds it there.
    ASSERT_EQ(run.status, 2) << run.stderr_text;
    EXPECT_EQ(run.report["children"].size(), 0u);
    // The whole screen is compared here, status row included.
    EXPECT_EQ(snap(run, 1)["chars"], snap(run, 0)["chars"]);
    EXPECT_EQ(snap(run, 1)["attrs"], snap(run, 0)["attrs"]);
    // Ten keys, ten bells, and nothing else on standard output.
    EXPECT_EQ(run.report["stdout"], std::string(10, '\a'));

    // Setting the switch to on is accepted and runs the command; a value other than on or off ends
    // the run with 125 and a message naming the setting.
    ProgramRun on = torquine(menu, "<F5><Enter>", {"BATKIT_HOTKEYS=on"});
    EXPECT_EQ(on.report["children"], Json({"MSD"}));
    ProgramRun wrong = torquine(menu, "<Enter>", {"BATKIT_HOTKEYS=no"});
    EXPECT_EQ(wrong.status, 125);
    EXPECT_NE(wrong.stderr_text.find("BATKIT_HOTKEYS: expected on or off"), std::string::npos) << wrong.stderr_text;
}

TEST(TorquineProgram, HelpScreenAndPrompt) {
    // x answers the help screen's prompt and brings the menu back, where Esc leaves with 0.
    ProgramRun run = torquine({"176", "Main", "One", "Two"}, "<F1><snap>x<Esc>");
    ASSERT_EQ(run.status, 0);
    const Json& s = snap(run, 0);
    EXPECT_EQ(report_row(s, 0).substr(0, 35), "            - TORQUINE ONLINE HELP ");
    EXPECT_EQ(report_attr(s, 0, 0), 0x07);
    EXPECT_NE(report_row(s, 19).find("< PRESS ANY KEY TO RETURN TO MENU >"), std::string::npos) << report_row(s, 19);
    EXPECT_FALSE(s["cursor"]["visible"]);
}

TEST(TorquineProgram, FloppyFormatDialogue) {
    std::vector<std::string> menu = {"176", "Main", "One", "Two"};
    // A wrong key: echoed, refused, the three lines again; Esc returns at once.
    ProgramRun refused = torquine(menu, "<F4>5<snap><Esc><Enter>");
    ASSERT_EQ(refused.status, 1) << refused.stderr_text;
    const Json& s = snap(refused, 0);
    // The heading is 47 characters; the 33 blanks fill the row to 80, so leftovers of the menu
    // would show as a failure.
    EXPECT_EQ(report_row(s, 0), std::string("************* FORMAT FLOPPY DRIVE *************") + std::string(33, ' '));
    EXPECT_EQ(report_row(s, 3).substr(0, 45), "Select Drive to format (Type Drive Letter):> ");
    // The question takes columns 0 to 44, and the typed key is echoed right after it.
    EXPECT_EQ(report_row(s, 3).substr(45, 1), "5");
    EXPECT_EQ(report_row(s, 5).substr(0, 38), "Invalid Drive Entry, Please Try Again!");
    // The dialogue starts over below the refusal, with its heading again.
    EXPECT_EQ(report_row(s, 6).substr(0, 13), "*************");
    EXPECT_TRUE(s["cursor"]["visible"]);
    EXPECT_EQ(refused.report["children"].size(), 0u);
    // A letter runs the format command in the case typed, then the prompt.
    ProgramRun letter = torquine(menu, "<F4>B<snap>x<Esc>");
    // The capital B is passed on as typed; the lower-case b of the hot key test gives a lower-case
    // command.
    EXPECT_EQ(letter.report["children"], Json({"FORMAT B:"}));
    EXPECT_NE(report_row(snap(letter, 0), 6).find("PRESS ANY KEY"), std::string::npos);
    // No floppy drives in the equipment word.
    ProgramRun none = torquine(menu, "<F4><snap>x<Esc>", {"BATKIT_EQUIPMENT=0x4422"});
    EXPECT_EQ(report_row(snap(none, 0), 0).substr(0, 27), "NO FLOPPY DRIVES INSTALLED!");
    EXPECT_EQ(none.report["children"].size(), 0u);
}

// A refused menu still exits with 0, so the text on the console is what tells the cases apart. No
// keys are supplied because none of them waits for one.
TEST(TorquineProgram, RefusedMenusAndErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* console;
    } cases[] = {
        {{"+31", "14", "112", "48", "177"}, "Not enough Arguments to make a color Menu!\n"},
        {{"+31", "14", "112", "48", "177", "Title"}, "No Menu Selections Given!\n"},
        {menu_of(49), "Too Many Menu Selections!\n"},
        {{"176", "Main", std::string(76, 'x')}, "Menu Width Exceeds Screen Size!\nModify Width of Selection Text.\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = torquine(c.args, "");
        EXPECT_EQ(run.status, 0) << c.console;
        // Just the start of the console text is compared, so more output may follow the message.
        EXPECT_EQ(run.report["console"].get<std::string>().substr(0, std::string(c.console).size()), c.console);
        EXPECT_EQ(report_attr(run.report, 24, 79), 0x1E);
    }
    // 75 characters is the longest selection accepted: it runs as a normal menu and Enter gives 1.
    ProgramRun widest = torquine({"176", "Main", std::string(75, 'x')}, "<Enter>");
    EXPECT_EQ(widest.status, 1);
    // A backdrop and a title without selections clear the screen and exit without a message.
    ProgramRun two = torquine({"176", "Main"}, "");
    EXPECT_EQ(two.status, 0);
    expect_cleared_end(two);
}

TEST(TorquineProgram, ArgumentFileMenus) {
    std::string path = testing::TempDir() + "torquine_menus.txt";
    // A line with @ and a name opens a list; backdrop, title and selections follow, one to a line.
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the program starts.
    std::ofstream(path) << "@Games\n177\nGames\nChess\nGo\n@Short\n177\nNothing\n";
    // The list holds Chess and Go, so Down and Enter choose the second.
    ProgramRun games = torquine({path + "@Games"}, "<Down><Enter>");
    EXPECT_EQ(games.status, 2) << games.stderr_text;
    // In this list "Nothing" is the title, which leaves no selections. The 26 characters compared
    // below are the message with its newline.
    ProgramRun shortlist = torquine({path + "@Short"}, "");
    EXPECT_EQ(shortlist.status, 0);
    EXPECT_EQ(shortlist.report["console"].get<std::string>().substr(0, 26), "No Menu Selections Given!\n");
    std::remove(path.c_str());
}

}  // namespace
