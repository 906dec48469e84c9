// The console host's parts alone: the read-back interface's formats, the
// modes it passes to the outer terminal, and libvterm's screen read out as
// PC video memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/command_line.h"
#include "kit/host/inner_screen.h"
#include "kit/host/mode_pass.h"
#include "platform/terminal/readback_host.h"

namespace {

// A proper start of the request, even no bytes at all, is incomplete and may still be finished.
// Bytes that have left the expected word, or that go on after its newline, are invalid at once: a
// hundred s's differ from "screen" at the second byte.
TEST(HostInterface, RequestsAreWholeLinesNamingAQuestion) {
    struct Case {
        std::string bytes;
        HostRequest want;
    } cases[] = {
        {"screen\n", HostRequest::kScreen},
        {"scr", HostRequest::kIncomplete},
        {"", HostRequest::kIncomplete},
        {"screen", HostRequest::kIncomplete},
        {"screen\nscreen\n", HostRequest::kInvalid},
        {"SCREEN\n", HostRequest::kInvalid},
        {"cells\n", HostRequest::kInvalid},
        {std::string(100, 's'), HostRequest::kInvalid},
    };
    for (const Case& c : cases) EXPECT_EQ(readback_host_request_parse(c.bytes), c.want) << c.bytes;
}

TEST(HostInterface, AnswersCarryTheScreenAndRefuseWhatIsNotOne) {
    HostScreen screen;
    // Seven shares no factor with 256, so the bytes run through all 256 values before repeating,
    // and a dropped, swapped or shifted byte shows in the comparison.
    for (int i = 0; i < 4000; ++i) screen.cells[i] = static_cast<uint8_t>(i * 7);
    screen.cursor_row = 24, screen.cursor_col = 79, screen.cursor_start = 0x20, screen.cursor_end = 7;
    screen.blink = false;
    // Eight different bytes, so a wrong byte order or a cut to 32 bits changes the value.
    screen.tty_device = 0x0123456789ABCDEFull;
    std::string bytes = readback_host_answer_encode(screen);
    ASSERT_EQ(bytes.size(), kHostAnswerBytes);
    HostScreen back;
    ASSERT_TRUE(readback_host_answer_parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &back));
    // The lengths are given because the cells contain zero bytes, the first one included, which
    // would end a C string.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.cells), 4000), std::string(reinterpret_cast<char*>(screen.cells), 4000));
    EXPECT_EQ(back.cursor_row, 24);
    EXPECT_EQ(back.cursor_col, 79);
    EXPECT_EQ(back.cursor_start, 0x20);
    EXPECT_FALSE(back.blink);
    EXPECT_EQ(back.tty_device, screen.tty_device);

    struct Broken {
        const char* what;
        // Offsets count from the start of the encoded answer. The rows and columns tried are the
        // first past the valid 0-24 and 0-79.
        std::size_t at;  // byte changed; npos: one byte short
        char to;
    } broken[] = {
        {"magic", 0, 'X'}, {"cursor row 25", 4004, 25}, {"cursor column 80", 4005, 80}, {"blink mode 2", 4008, 2},
        {"short", std::string::npos, 0},
    };
    for (const Broken& b : broken) {
        // Each case damages a fresh copy, so a refusal comes from that one change.
        std::string bad = bytes;
        if (b.at == std::string::npos) bad.pop_back();
        else bad[b.at] = b.to;
        EXPECT_FALSE(readback_host_answer_parse(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), &back)) << b.what;
    }
}

TEST(ModePass, ModesTheInnerProgramSetsReachTheOuterTerminalOnceAndAreReset) {
    struct Case {
        const char* what;
        // One ModePass carries an unfinished sequence from write to write: "\x1b", "[?20" and
        // "04h" together yield one ?2004h, and the text around it is not passed on.
        std::vector<std::string> writes;  // as the pty hands them over
        std::string outer, reset;
    } cases[] = {
        {"mouse and SGR reports", {"\x1b[?1000;1006h"}, "\x1b[?1000h\x1b[?1006h", "\x1b[?1000l\x1b[?1006l"},
        {"split anywhere", {"ab\x1b", "[?20", "04hcd"}, "\x1b[?2004h", "\x1b[?2004l"},
        {"set twice, once sent", {"\x1b[?1h", "\x1b[?1h"}, "\x1b[?1h", "\x1b[?1l"},
        {"set then reset", {"\x1b[?1002h\x1b[?1002l"}, "\x1b[?1002h\x1b[?1002l", ""},
        {"keypad", {"\x1b="}, "\x1b=", "\x1b>"},
        {"not watched: alternate screen, cursor", {"\x1b[?1049h\x1b[?25l\x1b[1000h"}, "", ""},
        {"an interrupted sequence", {"\x1b[?10\x1b[?1004h"}, "\x1b[?1004h", "\x1b[?1004l"},
    };
    for (const Case& c : cases) {
        // A new state for each case, since modes still set would otherwise turn up in the next
        // case's reset.
        ModePass pass;
        std::string outer, reset;
        for (const std::string& w : c.writes) mode_pass_scan(&pass, w.data(), w.size(), &outer);
        EXPECT_EQ(outer, c.outer) << c.what;
        // The reset undoes just the modes still on, so a mode the program itself turned off adds
        // nothing here.
        mode_pass_reset(&pass, &reset);
        EXPECT_EQ(reset, c.reset) << c.what;
    }
}

// GoogleTest builds a new fixture for each test, so each starts with its own fresh screen, freed
// in TearDown. Within one test the screen, pen and cursor carry over from write to write.
class InnerScreenTest : public ::testing::Test {
protected:
    void TearDown() override { inner_screen_free(inner_); }
    // Returns a snapshot taken after the bytes are applied; an empty string just reads the present
    // state. Replies are dropped, so a test that needs them calls inner_screen_write itself.
    HostScreen write(const std::string& bytes) {
        std::string replies;
        inner_screen_write(inner_, bytes.data(), bytes.size(), &replies);
        HostScreen screen;
        inner_screen_read(inner_, &screen);
        return screen;
    }
    // Each cell is a character byte followed by its attribute byte, 80 cells to a row: row 1,
    // column 2 has its character at 164 and its attribute at 165.
    static uint8_t ch(const HostScreen& s, int row, int col) { return s.cells[(row * 80 + col) * 2]; }
    static uint8_t attr(const HostScreen& s, int row, int col) { return s.cells[(row * 80 + col) * 2 + 1]; }
    InnerScreen* inner_ = inner_screen_new();
};

TEST_F(InnerScreenTest, CellsComeBackAsCodePage437AndPcAttributes) {
    HostScreen s = write("plain\r\n\x1b[1;34;47mB\x1b[0m\x1b[5;31mk\x1b[0m\x1b[7mr\x1b[0m\xe2\x95\x94\xe2\x96\x93\xe4\xb8\xad");
    EXPECT_EQ(ch(s, 0, 0), 'p');
    EXPECT_EQ(attr(s, 0, 0), 0x07) << "the default colours are light grey on black";
    EXPECT_EQ(ch(s, 1, 0), 'B');
    // The terminal numbers blue 4 and the PC numbers it 1; bold adds 8, giving foreground 9 on
    // background 7.
    EXPECT_EQ(attr(s, 1, 0), 0x79) << "bold blue on light grey: light blue";
    // Red is 1 to the terminal and 4 to the PC, and blinking sets the top bit, 0x80.
    EXPECT_EQ(attr(s, 1, 1), 0x84) << "blinking red";
    EXPECT_EQ(attr(s, 1, 2), 0x70) << "reverse";
    EXPECT_EQ(ch(s, 1, 3), 0xC9) << "a double box corner";
    EXPECT_EQ(ch(s, 1, 4), 0xB2) << "a dark shade";
    EXPECT_EQ(ch(s, 1, 5), '?') << "a wide character code page 437 lacks, in both its cells";
    EXPECT_EQ(ch(s, 1, 6), '?');
    EXPECT_EQ(s.cursor_row, 1);
    // Five single-width characters and one that takes two cells leave the cursor at column 7.
    EXPECT_EQ(s.cursor_col, 7);
    EXPECT_TRUE(s.blink);
    // What batkit's renderer sends inside (TERM=xterm-256color): repeats,
    // erases of cells and of lines in the pen's background.
    s = write("\x1b[3;1HR\x1b[4bxyz\x1b[3;3H\x1b[44m\x1b[2X\x1b[3;9H\x1b[K\x1b[0m");
    // R fills columns 0-4 and xyz 5-7. The two-cell erase then blanks columns 2 and 3, and the
    // line erase starts at column 8.
    std::string row;
    for (int col = 0; col < 9; ++col) row += static_cast<char>(ch(s, 2, col));
    EXPECT_EQ(row, "RR  Rxyz ") << "R repeated 4 more times, 2 cells erased, the rest of the line erased";
    EXPECT_EQ(attr(s, 2, 2), 0x17) << "erased in blue";
    EXPECT_EQ(attr(s, 2, 9), 0x17);
    EXPECT_EQ(attr(s, 2, 79), 0x17);
}

TEST_F(InnerScreenTest, CursorShapeAndBlinkModeFollowTheProgram) {
    HostScreen s = write("");
    EXPECT_EQ(s.cursor_start, 6) << "the PC's underline until a program asks";
    s = write("\x1b[2 q");
    EXPECT_EQ(s.cursor_start, 0) << "a block";
    s = write("\x1b[?25l");
    // Hiding is a flag bit beside the shape's start line, so the test masks it out.
    EXPECT_EQ(s.cursor_start & 0x20, 0x20) << "hidden";
    s = write("\x1b[97;104mX");
    EXPECT_FALSE(s.blink) << "a bright background: bright backgrounds";
    // Bright blue background 9 sets the attribute's top bit, which would mean blinking if blink
    // mode stayed on.
    EXPECT_EQ(attr(s, 0, 0), 0x9F);
    // The pen is reset before the clear because erased cells take its background; the clear also
    // removes the bright X.
    s = write("\x1b[0m\x1b[2J\x1b[H\x1b[5;44mY");
    EXPECT_TRUE(s.blink) << "blinking text: blinking";
}

// Rows are scrolled through an order table: whole-screen scrolls, scroll
// regions in both directions, and the alternate screen must all keep every
// row where a terminal keeps it.
TEST_F(InnerScreenTest, ScrollsRegionsAndTheAlternateScreenKeepRowsInPlace) {
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "row" + std::to_string(i) + "\r\n";
    HostScreen s = write(lines);
    // The first 24 line feeds bring the cursor to the bottom row and the other 6 scroll, leaving
    // row6 to row29 above an empty last row.
    EXPECT_EQ(ch(s, 0, 3), '6') << "row6 at the top after 30 lines and 6 scrolls";
    EXPECT_EQ(ch(s, 23, 4), '9') << "row29 above the cursor's row";
    // Region rows 5-10 (1-based): a line feed at its bottom scrolls only it,
    // a reverse index at its top scrolls it down.
    s = write("\x1b[2J\x1b[H");
    // Rows are addressed directly, without line feeds, so writing the letters A to Y scrolls
    // nothing.
    for (int row = 1; row <= 25; ++row) lines = "\x1b[" + std::to_string(row) + ";1H" + std::string(1, static_cast<char>('A' + row - 1)), s = write(lines);
    s = write("\x1b[5;10r\x1b[10;1H\n\x1b[5;1H\x1bM\x1bM\x1b[r");
    std::string column;
    for (int row = 0; row < 25; ++row) column += static_cast<char>(ch(s, row, 0));
    // The region held EFGHIJ. The line feed leaves FGHIJ and a blank; two reverse indexes then put
    // two blanks on top and push J and the old blank out.
    EXPECT_EQ(column, "ABCD  FGHIKLMNOPQRSTUVWXY");
    s = write("\x1b[?1049h\x1b[2J\x1b[Halt");
    EXPECT_EQ(ch(s, 0, 0), 'a');
    s = write("\x1b[?1049l");
    EXPECT_EQ(ch(s, 0, 0), 'A') << "the main screen comes back";
    EXPECT_EQ(ch(s, 24, 0), 'Y');
}

TEST_F(InnerScreenTest, BellsAreCountedAndQueriesAnswered) {
    std::string replies;
    std::string bytes = "\a\a\x1b[6n";
    inner_screen_write(inner_, bytes.data(), bytes.size(), &replies);
    EXPECT_EQ(inner_screen_take_bells(inner_), 2);
    // Taking the bells also clears the count.
    EXPECT_EQ(inner_screen_take_bells(inner_), 0);
    // The cursor report counts from 1, and the bells have not moved the cursor from the top left.
    EXPECT_EQ(replies, "\x1b[1;1R");
}

}  // namespace

namespace {

// batkit run / shell: options only before the script; everything after it
// is the script's own.
TEST(HostCommandLine, OptionsComeBeforeTheScript) {
    // The first word that is not an option, or a "--", ends option reading, so "--record x" after
    // s.sh goes to the script.
    struct Case {
        std::vector<const char*> args;
        kit::Action action;
        std::vector<std::string> argv;
        std::string record, png, error;
    } cases[] = {
        {{"run", "s.sh", "--record", "x"}, kit::Action::kHost, {"s.sh", "--record", "x"}, "", "", ""},
        {{"run", "--record=a.cast", "--png", "b.png", "s.sh"}, kit::Action::kHost, {"s.sh"}, "a.cast", "b.png", ""},
        {{"run", "--", "--odd-name"}, kit::Action::kHost, {"--odd-name"}, "", "", ""},
        {{"shell"}, kit::Action::kHost, {}, "", "", ""},
        {{"shell", "/bin/dash"}, kit::Action::kHost, {"/bin/dash"}, "", "", ""},
        {{"run", "--help"}, kit::Action::kHostHelp, {}, "", "", ""},
        {{"help", "shell"}, kit::Action::kHostHelp, {}, "", "", ""},
        {{"run"}, kit::Action::kUsageError, {}, "", "", "run: no script to run"},
        {{"run", "--record"}, kit::Action::kUsageError, {}, "", "", "run: --record needs a file name"},
        {{"run", "--colour", "s.sh"}, kit::Action::kUsageError, {}, "", "", "run: unknown option --colour"},
        {{"shell", "a", "b"}, kit::Action::kUsageError, {}, "", "", "shell: one shell only: \"b\""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"batkit"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        kit::Plan plan = kit::command_line_decide(static_cast<int>(argv.size()), argv.data());
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_EQ(plan.action, c.action) << line;
        EXPECT_EQ(plan.error, c.error) << line;
        // Help and usage errors start no host, so just their action and error text are compared.
        if (c.action != kit::Action::kHost) continue;
        EXPECT_EQ(plan.host.argv, c.argv) << line;
        EXPECT_EQ(plan.host.record, c.record) << line;
        EXPECT_EQ(plan.host.png, c.png) << line;
        EXPECT_EQ(plan.host.shell, std::string(c.args[0]) == "shell") << line;
    }
}

}  // namespace
