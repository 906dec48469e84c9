// Whole-program runs of build/bin/skeldon on the virtual PC: each option
// from a known screen, compared cell by cell with the screen it must leave
// (every cell not named in a case must be as it was), and its errorlevel.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/test_machine.h"

namespace {

using Json = nlohmann::json;
using Screen = std::vector<uint8_t>;  // 4000 bytes: character, attribute per cell

// Runs the real program on the virtual PC and checks the screen, errorlevel, cursor, blink switch
// and printer output that its report describes. A case starts from a 4000-byte screen, usually
// patterned, which the skeldon helper hands to run_program; report_screen then rebuilds the final
// screen in the same layout. check_cases applies the case's expect function to a copy of the
// starting screen and compares the two, so a stray write anywhere shows up. The small factories,
// such as xor_all, tile and box, model what an option must do independently of the program.
// Options that end on the usage page are given a key to press.
constexpr uint8_t kTopLeft = 0x1E;

// Every cell differs from its neighbours; the top-left attribute is 0x1E,
// attributes cover all 256 values (blinking ones too); the bottom-right
// character is '4'.
Screen patterned() {
    // The expected errorlevels in the tables rest on this pattern, so changing it means working
    // them out again.
    Screen s(4000);
    for (int cell = 0; cell < 2000; ++cell) {
        // Characters run from '!' (33) to 'z' (122) and then repeat. The last cell has 1999 % 90 =
        // 19, and 33 + 19 = 52 is '4', the errorlevel expected from the jobs that change
        // attributes across the whole screen.
        s[static_cast<std::size_t>(cell * 2)] = static_cast<uint8_t>('!' + cell % 90);
        // The sum is cut to a byte. As 7 shares no factor with 256, a stretch of 256 neighbouring
        // cells meets each attribute value exactly once.
        s[static_cast<std::size_t>(cell * 2 + 1)] = static_cast<uint8_t>(kTopLeft + cell * 7);
    }
    return s;
}

// Returns a reference so that callers can write through it. Nothing checks the position: row 24,
// column 79 is byte 3998, and anything beyond that cell would leave the vector.
uint8_t& ch(Screen& s, int row, int col) { return s[static_cast<std::size_t>((row * 80 + col) * 2)]; }
// The attribute is the odd byte of the pair, one past the character that ch returns.
uint8_t& at(Screen& s, int row, int col) { return s[static_cast<std::size_t>((row * 80 + col) * 2 + 1)]; }
// Takes plain ints and cuts them to bytes here, so the tables can pass character literals, codes
// and sums without casts of their own.
void put(Screen& s, int row, int col, int c, int a) {
    ch(s, row, col) = static_cast<uint8_t>(c);
    at(s, row, col) = static_cast<uint8_t>(a);
}

// Brings the report back into the character and attribute layout of the starting screen, so the
// two can be compared as whole vectors.
Screen report_screen(const Json& holder) {
    Screen s(4000);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) put(s, row, col, report_char(holder, row, col), report_attr(holder, row, col));
    return s;
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += "[" + a + "]";
    return text;
}

// The first cells that differ, for a readable failure.
std::string differences(const Screen& got, const Screen& want) {
    std::string text;
    int shown = 0;
    // The list stops after six cells, because a whole-screen job gone wrong could differ in all
    // 2000. The line buffer only has to hold one entry at a time.
    for (int cell = 0; cell < 2000 && shown < 6; ++cell) {
        std::size_t i = static_cast<std::size_t>(cell * 2);
        if (got[i] == want[i] && got[i + 1] == want[i + 1]) continue;
        char line[96];
        std::snprintf(line, sizeof line, " (%d,%d) got %02x/%02x want %02x/%02x", cell / 80, cell % 80, got[i],
                      got[i + 1], want[i], want[i + 1]);
        text += line;
        ++shown;
    }
    return text;
}

// Without a screen argument the run starts from patterned. The keys matter to runs that end on the
// usage page; those pass "x", or "<snap>x" to record the page as well.
ProgramRun skeldon(const std::vector<std::string>& args, const Screen& screen = patterned(),
                   std::vector<std::string> env = {}, const std::string& keys = "") {
    ProgramOptions options;
    options.screen = screen;
    options.env = std::move(env);
    options.keys = keys;
    return run_program("skeldon", args, options);
}

struct Case {
    std::vector<std::string> args;
    // The errorlevel expected. For many options it is the character or attribute left in the last
    // cell they covered, which is why the tables give it as a character or a lookup in the
    // starting screen.
    int status;
    std::function<void(Screen&)> expect;  // turns the starting screen into the expected one
};

// The start parameter serves both as the screen the program gets and as the base for the expected
// one, so the two cannot drift apart.
void check_cases(const std::vector<Case>& cases, const Screen& start = patterned()) {
    for (const Case& c : cases) {
        ProgramRun run = skeldon(c.args, start);
        // The checks below read the report, so a run without one ends the table here and shows
        // what the program wrote to standard error.
        ASSERT_FALSE(run.report.is_null()) << joined(c.args) << run.stderr_text;
        EXPECT_EQ(run.status, c.status) << joined(c.args);
        // The copy is made afresh for each case, and cells that expect leaves alone keep their
        // starting value. That makes an unwanted change elsewhere a failure too.
        Screen want = start;
        c.expect(want);
        Screen got = report_screen(run.report);
        // Comparing inside EXPECT_TRUE keeps the vectors themselves out of the message;
        // differences then names the first few cells.
        EXPECT_TRUE(got == want) << joined(c.args) << differences(got, want);
    }
}

// Hands out references to the character and the attribute, in that order, from top left to bottom
// right, so the callback edits the screen in place.
void for_each_cell(Screen& s, const std::function<void(uint8_t&, uint8_t&)>& f) {
    for (int cell = 0; cell < 2000; ++cell)
        f(s[static_cast<std::size_t>(cell * 2)], s[static_cast<std::size_t>(cell * 2 + 1)]);
}

// The mask is captured by value because the returned function is called after this one has ended.
// Mask 0x7F leaves bit 7 alone: 0x1E becomes 0x61.
auto xor_all(uint8_t mask) {
    return [mask](Screen& s) { for_each_cell(s, [mask](uint8_t&, uint8_t& a) { a ^= mask; }); };
}

// Sets both bytes of every cell, so nothing of the starting pattern may survive.
auto fill_all(uint8_t c, uint8_t attr) {
    return [c, attr](Screen& s) { for_each_cell(s, [c, attr](uint8_t& x, uint8_t& a) { x = c, a = attr; }); };
}

// The text and one blank repeat across the screen without regard to row ends. "Hello" has a period
// of 6, and 1999 % 6 = 1, so the last cell holds 'e', the errorlevel expected for it. An empty
// text has a period of 1 and leaves blanks alone.
auto tile(std::string text, uint8_t attr) {
    return [text, attr](Screen& s) {
        for (int cell = 0; cell < 2000; ++cell) {
            std::size_t i = static_cast<std::size_t>(cell) % (text.size() + 1);
            s[static_cast<std::size_t>(cell * 2)] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
            s[static_cast<std::size_t>(cell * 2 + 1)] = attr;
        }
    };
}

// For refused arguments and runs of zero cells: the expected screen is the starting one.
void unchanged(Screen&) {}

// The errorlevel follows the bottom-right cell: its untouched character '4' after the attribute
// flips, the new attribute after "/colr", the new character after "/vstr". Colour 300 is cut to a
// byte, 300 - 256 = 44, for both the attribute and the errorlevel.
TEST(SkeldonProgram, WholeScreenJobs) {
    check_cases({
        {{"/nvrt"}, '4', xor_all(0x7F)},
        {{"/blink"}, '4', xor_all(0x80)},
        {{"/BLINK"}, '4', xor_all(0x80)},
        {{"/brgt"}, '4', xor_all(0x08)},
        {{"/bbrt"}, '4', xor_all(0x80)},
        {{"/colr", "+30"}, 30, [](Screen& s) { for_each_cell(s, [](uint8_t&, uint8_t& a) { a = 30; }); }},
        {{"/colr", "256"}, 0, [](Screen& s) { for_each_cell(s, [](uint8_t&, uint8_t& a) { a = 0; }); }},
        {{"/colr", "300"}, 44, [](Screen& s) { for_each_cell(s, [](uint8_t&, uint8_t& a) { a = 44; }); }},
        {{"/vstr", "65"}, 'A', fill_all('A', kTopLeft)},
        {{"/vstr", "300"}, 1, fill_all(1, kTopLeft)},
        {{"/vstr", "1st"}, 1, fill_all(1, kTopLeft)},
        {{"/vstr", "+112", "0"}, 0, fill_all(0, 0x70)},
        {{"/vstr", "AB"}, 'B', tile("AB", kTopLeft)},  // 2000 = 666 * 3 + 2: A and B end the screen
        {{"/vstr", "+31", "Hello"}, 'e', tile("Hello", 0x1F)},
        {{"/vstr", "0", "Hello"}, 'e', tile("Hello", kTopLeft)},
        {{"/vstr", "+31", ""}, ' ', fill_all(' ', 0x1F)},
    });
}

TEST(SkeldonProgram, InvertKeepsTheBlinkBit) {
    Screen start(4000);
    // Even cells get 0x1F and odd ones the same colours with bit 7 set. Flipping with 0x7F must
    // give 0x60 and 0xE0, so the two still differ in that bit alone.
    for (int cell = 0; cell < 2000; ++cell) put(start, cell / 80, cell % 80, 'x', cell % 2 ? 0x9F : 0x1F);
    ProgramRun run = skeldon({"/nvrt"}, start);
    EXPECT_EQ(report_attr(run.report, 0, 0), 0x60);
    EXPECT_EQ(report_attr(run.report, 0, 1), 0xE0);
    EXPECT_EQ(run.status, 'x');
}

// The blink-mode switch is part of the screen the PC keeps: it outlives
// the run that set it and follows the screen file into the next one.
TEST(SkeldonProgram, BlinkModeAndCursorAreKeptBetweenRuns) {
    char name[] = "/tmp/skeldon-screen-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    Screen start = patterned();
    // The file must hold a complete screen before the first run, as the runs below take their
    // screen from it.
    ASSERT_EQ(write(fd, start.data(), start.size()), 4000);
    close(fd);
    std::vector<std::string> env = {std::string("BATKIT_SCREEN=") + name};
    // Leaves options.screen unset, unlike the skeldon helper, so that the state comes from the
    // screen file and not from a fresh pattern. The order of the calls below matters, since each
    // run builds on the one before.
    auto next = [&](std::vector<std::string> args) {
        ProgramOptions options;
        options.env = env;
        return run_program("skeldon", args, options);
    };

    ProgramRun bright = next({"/bbrt"});
    EXPECT_EQ(bright.report["blink"], false);
    ProgramRun still = next({"/brgt"});  // does not touch the switch
    EXPECT_EQ(still.report["blink"], false);
    ProgramRun back = next({"/bbrt"});   // the attributes come back; the switch stays
    EXPECT_EQ(back.report["blink"], false);
    Screen want = start;
    // The two "/bbrt" runs flip bit 7 twice and cancel out, so only the 0x08 flip of "/brgt"
    // between them remains.
    xor_all(0x08)(want);
    EXPECT_TRUE(report_screen(back.report) == want) << differences(report_screen(back.report), want);
    // Turns the switch back on and flips bit 7 of a single cell: 0x1E ^ 0x08 = 0x16, then 0x96.
    // The neighbour at column 1 must keep the attribute it had in want.
    ProgramRun blink = next({"/sblink", "0", "0"});
    EXPECT_EQ(blink.report["blink"], true);
    EXPECT_EQ(report_attr(blink.report, 0, 0), (kTopLeft ^ 0x08) ^ 0x80);
    EXPECT_EQ(report_attr(blink.report, 0, 1), at(want, 0, 1));

    ProgramRun hidden = next({"/crsr"});
    EXPECT_EQ(hidden.report["cursor"]["visible"], false);
    ProgramRun moved = next({"/mvcur", "20", "3"});
    EXPECT_EQ(moved.report["cursor"]["visible"], false);  // still hidden in the next run
    EXPECT_EQ(moved.report["cursor"]["row"], 20);
    ProgramRun shown = next({"/crsr"});
    EXPECT_EQ(shown.report["cursor"]["visible"], true);
    EXPECT_EQ(shown.report["cursor"]["start"], 6);
    EXPECT_EQ(shown.report["cursor"]["end"], 7);
    ProgramRun sized = next({"/cursz", "0", "13"});
    // "/nvrt" does not concern the cursor, so the shape and position in its report must have come
    // from the earlier "/cursz" and "/mvcur" runs.
    ProgramRun kept = next({"/nvrt"});
    EXPECT_EQ(kept.report["cursor"]["start"], 0);
    EXPECT_EQ(kept.report["cursor"]["end"], 13);
    EXPECT_EQ(kept.report["cursor"]["row"], 20);
    EXPECT_EQ(kept.report["cursor"]["col"], 3);
    std::remove(name);
}

TEST(SkeldonProgram, CursorOptions) {
    struct CursorCase {
        std::vector<std::string> args;
        // True when the arguments are rejected and the usage page is shown; the cursor fields of
        // such a row are then not compared.
        bool usage;
        int row, col, start, end;
        bool visible;
    } cases[] = {
        {{"/mvcur", "5x", "7"}, false, 5, 7, 6, 7, true},
        {{"/mvcur", "24", "79"}, false, 24, 79, 6, 7, true},
        {{"/mvcur", "25", "0"}, true, 0, 0, 0, 0, true},
        {{"/mvcur", "a", "1"}, true, 0, 0, 0, 0, true},
        {{"/cursz", "20", "13"}, false, 0, 0, 10, 13, true},
        {{"/cursz", "14", "-3"}, false, 0, 0, 10, 11, true},
        {{"/crsr"}, false, 0, 0, 0x26, 7, false},
    };
    for (const CursorCase& c : cases) {
        // The key is supplied to every case, because the rows that reach the usage page need it
        // and a single call serves the whole table.
        ProgramRun run = skeldon(c.args, patterned(), {}, "x");
        const Json& cursor = run.report["cursor"];
        EXPECT_EQ(run.status, 0) << joined(c.args);
        bool usage = report_row(run.report, 5).find("SKELDON USE:") != std::string::npos;
        EXPECT_EQ(usage, c.usage) << joined(c.args);
        if (usage) continue;
        EXPECT_EQ(std::vector<int>({cursor["row"], cursor["col"], cursor["start"], cursor["end"]}),
                  std::vector<int>({c.row, c.col, c.start, c.end}))
            << joined(c.args);
        EXPECT_EQ(cursor["visible"], c.visible) << joined(c.args);
        // Cursor options must leave the characters and attributes as they were.
        EXPECT_TRUE(report_screen(run.report) == patterned()) << joined(c.args);
    }
}

// Runs of cells: only the cells of the run change, never past the
// bottom-right cell; a refused run changes nothing.
TEST(SkeldonProgram, RunsOfCells) {
    // Steps by 1 or by 80 cells and stops at cell 2000. A horizontal run therefore continues on
    // the next row, while one that reaches the end is cut: 50 cells from row 24, column 70 start
    // at cell 1990 and leave 10. The captures are copies, so the returned function remains usable
    // in the table.
    auto cells = [](int row, int col, int count, bool vertical, std::function<void(uint8_t&, uint8_t&)> f) {
        return [=](Screen& s) {
            for (int i = 0, index = row * 80 + col; i < count && index < 2000; ++i, index += vertical ? 80 : 1)
                f(s[static_cast<std::size_t>(index * 2)], s[static_cast<std::size_t>(index * 2 + 1)]);
        };
    };
    // Changes the attribute alone; the character parameter is left unnamed because it must stay as
    // it is.
    auto toggle = [](uint8_t mask) { return [mask](uint8_t&, uint8_t& a) { a ^= mask; }; };
    auto set = [](int c, int a) { return [c, a](uint8_t& x, uint8_t& y) { x = static_cast<uint8_t>(c), y = static_cast<uint8_t>(a); }; };
    // Kept at hand so that the table can look up the errorlevel of a flipping run, which is the
    // character in the last cell reached. For 160 cells from row 2, column 0 that is row 3, column
    // 79.
    Screen start = patterned();
    // The counts given to cells are those that fit, not those typed: "V 20 3 25" has rows 20 to 24
    // left and so covers 5 cells. A "/scolr" run of zero cells still answers its colour, 5, while
    // a refused run answers 0.
    check_cases({
        {{"/sblink", "0", "0"}, '!', cells(0, 0, 1, false, toggle(0x80))},
        {{"/sbbrt", "3", "4"}, ch(start, 3, 4), cells(3, 4, 1, false, toggle(0x80))},
        {{"/snvrt", "H", "2", "0", "160"}, ch(start, 3, 79), cells(2, 0, 160, false, toggle(0x7F))},
        {{"/snvrt", "V", "0", "79", "25"}, '4', cells(0, 79, 25, true, toggle(0x7F))},
        {{"/sbrgt", "H", "24", "70", "50"}, '4', cells(24, 70, 10, false, toggle(0x08))},
        {{"/sbrgt", "V", "20", "3", "25"}, ch(start, 24, 3), cells(20, 3, 5, true, toggle(0x08))},
        {{"/schr", "+30", "H", "5", "10", "3", "A"}, 'A', cells(5, 10, 3, false, set('A', 30))},
        {{"/schr", "H", "5", "10", "3", "+200"}, 200, cells(5, 10, 3, false, set(200, kTopLeft))},
        {{"/schr", "5", "10", "1", "65"}, '6', cells(5, 10, 1, false, set('6', kTopLeft))},
        {{"/schr", "5", "10", "A"}, 0, cells(5, 10, 1, false, set(0, 0))},
        {{"/schr", "5", "10", "9", "A"}, 'A', cells(5, 10, 1, false, set('A', kTopLeft))},
        {{"/schr", "+30", "H", "5", "10", "3", "+256"}, 0, unchanged},
        {{"/schr", "V", "5", "10", "3"}, 0, cells(5, 10, 3, true, set(0, 0))},
        {{"/line", "+14", "V", "3", "40", "5"}, 179, cells(3, 40, 5, true, set(179, 14))},
        {{"/line", "+14", "H", "24", "75", "9"}, 196, cells(24, 75, 5, false, set(196, 14))},
        {{"/line", "3", "40", "5"}, 196, cells(3, 40, 1, false, set(196, kTopLeft))},
        {{"/scolr", "+64", "V", "22", "0", "9"}, 64, cells(22, 0, 3, true, [](uint8_t&, uint8_t& a) { a = 64; })},
        {{"/scolr", "H", "0", "0", "2001"}, 0, unchanged},
        {{"/scolr", "V", "0", "0", "26"}, 0, unchanged},
        {{"/scolr", "+5", "H", "0", "0", "0"}, 5, unchanged},
        {{"/sblink", "H", "0", "0", "0"}, 0, unchanged},
        {{"/snvrt", "25", "0"}, 0, unchanged},
    });
}

TEST(SkeldonProgram, RefusedBlinkRunLeavesTheSwitch) {
    Screen start = patterned();
    // Row 25 is just below the screen. The run after it uses row 24 with the same option and does
    // turn the switch off, which shows that the first result comes from the refusal.
    ProgramRun refused = skeldon({"/sbbrt", "25", "0"}, start);
    EXPECT_EQ(refused.report["blink"], true);
    ProgramRun done = skeldon({"/sbbrt", "24", "0"}, start);
    EXPECT_EQ(done.report["blink"], false);
}

// A box as the window of the popups draws it: frame, blank interior,
// shadow (attribute 0x08, characters kept) two columns right and one row
// down, carried into the next row past column 79, cut at the screen's end.
void box(Screen& s, int top, int left, int bottom, int right, const char* frame, int attr) {
    const uint8_t* f = reinterpret_cast<const uint8_t*>(frame);  // - | tl tr bl br
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            // Interior cells are blank, cells on one edge take the line piece, and cells on both
            // edges take a corner. The top and left tests come first, so a box of one row or one
            // column gets the top or left corners.
            bool edge_row = row == top || row == bottom, edge_col = col == left || col == right;
            int c = !edge_row && !edge_col ? ' ' : !edge_col ? f[0] : !edge_row ? f[1]
                    : row == top ? (col == left ? f[2] : f[3]) : (col == left ? f[4] : f[5]);
            put(s, row, col, c, attr);
        }
    // Works on the running cell number, so column 80 of one row is column 0 of the next, and
    // positions past the last cell are dropped. Only the attribute changes, which keeps the
    // character under the shadow.
    auto shade = [&](int row, int col) {
        int index = row * 80 + col;
        if (index < 2000) s[static_cast<std::size_t>(index * 2 + 1)] = 0x08;
    };
    // The right side starts one row below the top, and the lower strip two columns in from the
    // left. The lower strip also covers the corner below the right side, up to column right + 2.
    for (int row = top + 1; row <= bottom; ++row) shade(row, right + 1), shade(row, right + 2);
    for (int col = left + 2; col <= right + 2; ++col) shade(bottom + 1, col);
}

// The six bytes of each string stand in the order that box reads them. In the two mixed frames the
// horizontal piece comes from one plain style and the vertical piece from the other; "sd" pairs
// the single horizontal with the double vertical.
constexpr char kSingle[] = "\xC4\xB3\xDA\xBF\xC0\xD9";
constexpr char kDouble[] = "\xCD\xBA\xC9\xBB\xC8\xBC";
constexpr char kSingleDouble[] = "\xC4\xBA\xD6\xB7\xD3\xBD";
constexpr char kDoubleSingle[] = "\xCD\xB3\xD5\xB8\xD4\xBE";

TEST(SkeldonProgram, BoxesAndRectangles) {
    // A drawn "/sbox" answers 8, a drawn "/chbx" answers its character code, and a refusal answers
    // the low byte of the bad coordinate, so -1 gives 255. "/chbx" fills its rectangle without a
    // frame or shadow.
    check_cases({
        {{"/sbox", "2", "5", "10", "40"}, 8, [](Screen& s) { box(s, 2, 5, 10, 40, kSingle, kTopLeft); }},
        {{"/sbox", "+31", "D", "10", "40", "2", "5"}, 8, [](Screen& s) { box(s, 2, 5, 10, 40, kDouble, 0x1F); }},
        {{"/sbox", "sd", "2", "5", "10", "40"}, 8, [](Screen& s) { box(s, 2, 5, 10, 40, kSingleDouble, kTopLeft); }},
        {{"/sbox", "+112", "DS", "2", "5", "10", "40"}, 8,
         [](Screen& s) { box(s, 2, 5, 10, 40, kDoubleSingle, 0x70); }},
        {{"/sbox", "2", "5", "10", "79"}, 8, [](Screen& s) { box(s, 2, 5, 10, 79, kSingle, kTopLeft); }},
        {{"/sbox", "20", "5", "24", "40"}, 8, [](Screen& s) { box(s, 20, 5, 24, 40, kSingle, kTopLeft); }},
        {{"/sbox", "20", "60", "24", "79"}, 8, [](Screen& s) { box(s, 20, 60, 24, 79, kSingle, kTopLeft); }},
        {{"/sbox", "2", "5", "30", "40"}, 30, unchanged},
        {{"/sbox", "-1", "5", "3", "40"}, 255, unchanged},
        {{"/chbx", "+112", "176", "0", "0", "24", "79"}, 176, fill_all(176, 0x70)},
        {{"/chbx", "300", "1", "1", "1", "1"}, 1, [](Screen& s) { put(s, 1, 1, 1, kTopLeft); }},
        {{"/chbx", "+31", "65", "3", "78", "1", "76"}, 65,
         [](Screen& s) {
             for (int row = 1; row <= 3; ++row)
                 for (int col = 76; col <= 78; ++col) put(s, row, col, 'A', 0x1F);
         }},
        {{"/chbx", "65", "1", "1", "1", "80"}, 80, unchanged},
    });
    // The shadow right of column 79 lands in columns 0 and 1 of rows 4 to 12.
    ProgramRun wrapped = skeldon({"/sbox", "2", "5", "10", "79"});
    // Side shadows of rows 3 to 10 wrap into rows 4 to 11, and the strip below the box wraps from
    // row 11 into row 12. The pattern itself never has 0x08 in column 0: its attribute there is
    // 0x1E + 48 * row cut to a byte, whose low hex digit is always E.
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ(report_attr(wrapped.report, row, 0) == 0x08, row >= 4 && row <= 12) << row;
}

// Boxes of fewer than three rows or columns: the frame pieces that fit,
// the usual shadow, nothing past the screen's end.
TEST(SkeldonProgram, NarrowBoxes) {
    // Spells the frame out row by row instead of using box, so these small shapes are checked
    // against literal pieces. The colour is the top-left one, as none of these cases gives its
    // own.
    auto pieces = [](std::vector<std::string> rows, int top, int left) {
        return [rows, top, left](Screen& s) {
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    put(s, top + static_cast<int>(r), left + static_cast<int>(c),
                        static_cast<uint8_t>(rows[r][c]), kTopLeft);
        };
    };
    // Lists the shadow cells one by one and sets only their attributes.
    auto shadow = [](std::vector<std::pair<int, int>> cells) {
        return [cells](Screen& s) {
            for (auto [row, col] : cells) at(s, row, col) = 0x08;
        };
    };
    // Applies a before b, so a shadow would win over a frame piece in the same cell.
    auto both = [](std::function<void(Screen&)> a, std::function<void(Screen&)> b) {
        return [a, b](Screen& s) { a(s), b(s); };
    };
    // A one-row box has no rows below its top and so no side shadow: with row 5 and columns 5 to 8
    // just the strip in row 6, columns 7 to 10, is left. A single cell at 9,9 keeps only 10,11. In
    // the bottom-right corner every shadow position is at cell 2000 or beyond.
    check_cases({
        // One row: the top line with its corners; shadow on the row below.
        {{"/sbox", "5", "5", "5", "8"}, 8,
         both(pieces({"\xDA\xC4\xC4\xBF"}, 5, 5), shadow({{6, 7}, {6, 8}, {6, 9}, {6, 10}}))},
        // Two rows: top and bottom lines, no interior.
        {{"/sbox", "D", "5", "5", "6", "7"}, 8,
         both(pieces({"\xC9\xCD\xBB", "\xC8\xCD\xBC"}, 5, 5), shadow({{6, 8}, {6, 9}, {7, 7}, {7, 8}, {7, 9}}))},
        // One column: the left pieces.
        {{"/sbox", "5", "5", "7", "5"}, 8,
         both(pieces({"\xDA", "\xB3", "\xC0"}, 5, 5), shadow({{6, 6}, {6, 7}, {7, 6}, {7, 7}, {8, 7}}))},
        // Two columns.
        {{"/sbox", "5", "5", "7", "6"}, 8,
         both(pieces({"\xDA\xBF", "\xB3\xB3", "\xC0\xD9"}, 5, 5),
              shadow({{6, 7}, {6, 8}, {7, 7}, {7, 8}, {8, 7}, {8, 8}}))},
        // One cell.
        {{"/sbox", "9", "9", "9", "9"}, 8, both(pieces({"\xDA"}, 9, 9), shadow({{10, 11}}))},
        // In the bottom-right corner: no shadow cell exists on the screen.
        {{"/sbox", "24", "78", "24", "79"}, 8, pieces({"\xDA\xBF"}, 24, 78)},
        {{"/sbox", "23", "79", "24", "79"}, 8, both(pieces({"\xDA", "\xC0"}, 23, 79), shadow({}))},
    });
}

TEST(SkeldonProgram, UsagePageAndChart) {
    Screen start = patterned();
    // The snapshot is taken while the page is up; the x that follows ends it. The final report
    // alone could not show the hidden cursor.
    ProgramRun usage = skeldon({}, start, {}, "<snap>x");
    EXPECT_EQ(usage.status, 0);
    const Json& page = usage.report["snaps"][0];
    EXPECT_NE(report_row(page, 1).find("SKELDON  Ver 1.2"), std::string::npos);
    EXPECT_NE(report_row(page, 3).find("A Batch File Job Utility"), std::string::npos);
    EXPECT_NE(report_row(page, 5).find("SKELDON USE:"), std::string::npos);
    EXPECT_EQ(report_row(page, 19).substr(0, 79),
              "/crsr - toggle cursor  /mvcur - Set cursor position.  /cursz - Set cursor size.");
    EXPECT_EQ(report_row(page, 20).substr(0, 30), "/vstr - Put string on screen. ");
    EXPECT_EQ(report_attr(page, 24, 79), kTopLeft);  // cleared in the top-left cell's colour
    // The cursor is hidden while the page is shown and must be visible again once the program has
    // ended.
    EXPECT_FALSE(page["cursor"]["visible"]);
    EXPECT_TRUE(usage.report["cursor"]["visible"]);
    // Joining the rows lets one search cover the whole page, which must not mention "/dcntr"
    // although the option works.
    std::string all;
    for (int row = 0; row < 25; ++row) all += report_row(page, row);
    EXPECT_EQ(all.find("/dcntr"), std::string::npos);

    // The first entry names its type because the element type of the list is deduced from it; the
    // others can then be bare braces. They cover a surplus argument, bad colours, an unknown
    // option and too many box arguments.
    for (auto args : {std::vector<std::string>{"/blink", "x"}, {"/colr", "0"}, {"/colr", "abc"}, {"/x"},
                      {"/sbox", "1", "2", "3", "4", "5", "6", "7"}}) {
        ProgramRun run = skeldon(args, start, {}, "x");
        EXPECT_EQ(run.status, 0) << joined(args);
        EXPECT_NE(report_row(run.report, 5).find("SKELDON USE:"), std::string::npos) << joined(args);
    }

    // Takes no key, unlike the usage page, and so the final report holds the chart itself.
    ProgramRun chart = skeldon({"/C"}, start);
    EXPECT_EQ(chart.status, 0);
    EXPECT_EQ(report_row(chart.report, 0).substr(0, 26), "SKELDON [+Color Attribute]");
    EXPECT_EQ(report_row(chart.report, 5).substr(0, 14), "Black       0 ");
    std::string text;
    for (int row = 0; row < 25; ++row) text += report_row(chart.report, row);
    EXPECT_EQ(text.find('*'), std::string::npos);
    EXPECT_EQ(text.find("128 = Blinking"), std::string::npos);
    EXPECT_NE(text.find("Add decimal 128 to background attribute for Blinking Text"), std::string::npos);
}

// The report counts microseconds of the virtual PC's time; the tick limits in the print-screen
// test are in seconds.
double elapsed_s(const ProgramRun& run) { return run.report["elapsed_us"].get<double>() / 1e6; }

std::string read_file(const std::string& path) {
    // Binary mode leaves the line ends as they were written. A file that cannot be opened reads as
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// "/prtsc": 50 tick waits, the screen and cursor as they were, and the
// screen's text on the printer (recorded in the report; BATKIT_PRN gets it
// appended).
TEST(SkeldonProgram, PrintScreen) {
    Screen start = patterned();
    ProgramRun run = skeldon({"/prtsc"}, start);
    EXPECT_TRUE(report_screen(run.report) == start);
    EXPECT_TRUE(run.report["cursor"]["visible"]);
    // A tick is about 0.0549 s. The first wait may begin in the middle of one, so 50 waits last at
    // least 49 whole ticks, about 2.69 s, and the upper limit is 2.76 s.
    EXPECT_GT(elapsed_s(run), 49 * 0.0549);
    EXPECT_LT(elapsed_s(run), 50 * 0.0550 + 0.01);
    // One print-screen run must leave exactly one entry, with a line for each of the 25 rows; the
    // first and last are compared with the screen to catch a shift.
    ASSERT_EQ(run.report["printer"].size(), 1u);
    const Json& lines = run.report["printer"][0]["lines"];
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], report_row(run.report, 0));
    EXPECT_EQ(lines[24], report_row(run.report, 24));

    // Across midnight the count starts again at 0 and the wait still ends.
    ProgramRun midnight = skeldon({"/prtsc"}, start, {"BATKIT_CLOCK=2026-12-16T23:59:58"});
    // The clock starts two seconds before midnight and the wait takes about 2.7 s, so the day
    // changes during it. The same upper limit applies as on an ordinary run.
    EXPECT_EQ(midnight.status, 0);
    EXPECT_LT(elapsed_s(midnight), 50 * 0.0550 + 0.01);
    EXPECT_TRUE(report_screen(midnight.report) == start);

    char name[] = "/tmp/skeldon-prn-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    Screen words = screen_filled(' ', 0x07);
    for (int i = 0; i < 5; ++i) put(words, 3, i, "Hello"[i], 0x07);
    // Two runs with the same file show that the second adds to the first instead of replacing it.
    skeldon({"/prtsc"}, words, {std::string("BATKIT_PRN=") + name});
    skeldon({"/prtsc"}, words, {std::string("BATKIT_PRN=") + name});
    // Trailing blanks are dropped from each row: three empty lines, the text in row 3, and 21 more
    // empty lines make up the 25 rows.
    std::string page = "\n\n\nHello\n" + std::string(21, '\n');
    EXPECT_EQ(read_file(name), page + page);
    std::remove(name);

    // A printer file that cannot be opened is reported on standard error, and the errorlevel stays
    // 0.
    ProgramRun nowhere = skeldon({"/prtsc"}, words, {"BATKIT_PRN=/nonexistent-dir/prn"});
    EXPECT_EQ(nowhere.status, 0);
    EXPECT_NE(nowhere.stderr_text.find("print screen: cannot open /nonexistent-dir/prn"), std::string::npos)
        << nowhere.stderr_text;
}

}  // namespace
