// Mapping the terminal's screen back to PC cells: what batkit wrote must
// read back exactly through tmux's capture and the Linux console's vcsa.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/terminal/readback.h"

namespace {

// PC colours have blue in bit 0 and red in bit 2, ANSI the reverse, so the table swaps those bits:
// PC 1 (blue) is ANSI 4, PC 6 is ANSI 3. The tests build a tmux capture and a vcsa image of the
// same cells, parse both and compare character and attribute bytes.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Indexed by PC colour, as 0xRRGGBB. Entry 6 is brown, with half the green that the pattern of the
// others would give.
constexpr uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string utf8_of(uint8_t code) {
    std::string s;
    cp437_append_utf8(s, code);
    return s;
}

// The SGR tmux prints before a cell batkit painted in an attribute, in
// each of the ways batkit paints colours.
enum class Form { kAnsi16, kVga, kEight };
// For attribute 0x1E (yellow on blue), kAnsi16 gives codes 93 and 44, kVga gives 38;2;255;255;85
// and 48;2;0;0;170, and kEight gives 1, 33 and 44.
std::string sgr_of(uint8_t attr, Form form, bool blink_mode) {
    int fg = attr & 15, bg = attr >> 4 & 7;
    bool blink = (attr & 0x80) && blink_mode;
    // Bit 7 means either blink or a bright background, never both; the mode decides which.
    if ((attr & 0x80) && !blink_mode) bg |= 8;
    // Starting from a reset keeps bold or blink of the cell before from leaking into this one.
    std::string s = "\x1b[0m";
    auto color = [&](int c, int base) {
        if (form == Form::kVga) {
            uint32_t rgb = kVga[c];
            return "\x1b[" + std::to_string(base + 8) + ";2;" + std::to_string(rgb >> 16) + ";" +
                   std::to_string(rgb >> 8 & 255) + ";" + std::to_string(rgb & 255) + "m";
        }
        return "\x1b[" + std::to_string((c < 8 ? base : base + 60) + kAnsiOfPc[c & 7]) + "m";
    };
    // With eight colours there are no bright codes, so a bright foreground becomes bold and a
    // bright background becomes blink. The bits must be read before the masking below drops them.
    if (form == Form::kEight) {
        if (fg & 8) s += "\x1b[1m";
        if (bg & 8) blink = true;
        fg &= 7, bg &= 7;
    }
    if (blink) s += "\x1b[5m";
    return s + color(fg, 30) + color(bg, 40);
}

TEST(ReadBack, EveryCharacterThroughTmuxAndVcsa) {
    std::string text = "3 1\n";
    // The vcsa header is rows, columns, cursor column, cursor row; 25 x 80 cells of two bytes
    // follow. The tmux text likewise names the column before the row, so both say column 3, row 1.
    std::vector<uint8_t> vcsa = {25, 80, 3, 1};
    vcsa.resize(4 + 4000, 0);
    for (int code = 0; code < 256; ++code) {
        // The 256 codes fill four rows of 64: code 65 is row 1, column 1, which is cell 81 and
        // vcsa byte 166.
        int row = code / 64, col = code % 64;
        if (col == 0 && code > 0) text += "\n";
        // ANSI 37 on 40 is light grey on black, the attribute 0x07 stored for vcsa below.
        text += "\x1b[37m\x1b[40m" + utf8_of(static_cast<uint8_t>(code));
        vcsa[4 + (row * 80 + col) * 2] = static_cast<uint8_t>(code);
        vcsa[4 + (row * 80 + col) * 2 + 1] = 0x07;
    }
    text += "\n";
    ReadBack tmux, console;
    ASSERT_TRUE(readback_parse_tmux(text, false, &tmux));
    ASSERT_TRUE(readback_parse_vcsa(vcsa.data(), vcsa.size(), &console));
    uint8_t assumed[4000];
    for (int i = 0; i < 4000; i += 2) assumed[i] = ' ', assumed[i + 1] = 0x07;
    for (int code = 0; code < 256; ++code) assumed[((code / 64) * 80 + code % 64) * 2] = static_cast<uint8_t>(code);
    readback_merge(&tmux, assumed, false);  // the run's own NUL shows as a blank and keeps its code
    for (int code = 0; code < 256; ++code) {
        int cell = (code / 64) * 80 + code % 64;
        EXPECT_EQ(tmux.cells[cell * 2], code) << "tmux, code " << code;
        EXPECT_EQ(tmux.cells[cell * 2 + 1], 0x07) << "tmux, code " << code;
        EXPECT_EQ(console.cells[cell * 2], code) << "vcsa, code " << code;
    }
    EXPECT_EQ(tmux.cursor_row, 1);
    EXPECT_EQ(tmux.cursor_col, 3);
    EXPECT_EQ(console.cursor_row, 1);
    EXPECT_EQ(console.cursor_col, 3);
}

TEST(ReadBack, EveryAttributeInEveryColourFormAndBlinkMode) {
    const struct {
        const char* name;
        Form form;
    } forms[] = {{"16 colours", Form::kAnsi16}, {"VGA", Form::kVga}, {"8 colours", Form::kEight}};
    // Whether bit 7 was painted as blink or as a bright background, it must come back as bit 7, so
    // the expected byte is the attribute itself in both modes. The vcsa image holds raw attribute
    // bytes and does not depend on form or mode.
    for (auto f : forms) {
        for (bool blink_mode : {true, false}) {
            std::string text = "0 0\n";
            std::vector<uint8_t> vcsa = {25, 80, 0, 0};
            vcsa.resize(4 + 4000, 0);
            for (int attr = 0; attr < 256; ++attr) {
                if (attr % 64 == 0 && attr > 0) text += "\n";
                text += sgr_of(static_cast<uint8_t>(attr), f.form, blink_mode) + "A";
                int cell = (attr / 64) * 80 + attr % 64;
                vcsa[4 + cell * 2] = 'A';
                vcsa[4 + cell * 2 + 1] = static_cast<uint8_t>(attr);
            }
            ReadBack tmux, console;
            ASSERT_TRUE(readback_parse_tmux(text + "\n", false, &tmux));
            ASSERT_TRUE(readback_parse_vcsa(vcsa.data(), vcsa.size(), &console));
            for (int attr = 0; attr < 256; ++attr) {
                int cell = (attr / 64) * 80 + attr % 64;
                std::string at = std::string(f.name) + (blink_mode ? ", blink" : ", bright") + ", attr " +
                                 std::to_string(attr);
                EXPECT_EQ(tmux.cells[cell * 2], 'A') << at;
                EXPECT_EQ(tmux.cells[cell * 2 + 1], attr) << at;
                EXPECT_EQ(console.cells[cell * 2 + 1], attr) << at;
            }
        }
    }
}

// Colours without an exact PC match go to a near one, and characters outside the code page to a
// lookalike or '?'. Bold lifts the default foreground 7 to 15, and reverse swaps 0x07 into 0x70.
TEST(ReadBack, OtherProgramsOutputMapsToTheNearest) {
    const struct Case {
        const char* name;
        std::string text;
        uint8_t ch, attr;
    } cases[] = {
        {"default colours", "x", 'x', 0x07},
        {"bold default", "\x1b[1mx", 'x', 0x0F},
        {"reverse", "\x1b[7mx", 'x', 0x70},
        {"256-colour orange", "\x1b[38;5;208mx", 'x', 0x06},
        {"256-colour blue background", "\x1b[48;5;4mx", 'x', 0x17},
        {"near-VGA RGB", "\x1b[38;2;250;250;90mx", 'x', 0x0E},
        {"colon form", "\x1b[38:2:0:0:170mx", 'x', 0x01},
        {"rounded corner", "╭", 0xDA, 0x07},
        {"not in the code page", "€", '?', 0x07},
        {"combining mark kept off", "e\xcc\x81", 'e', 0x07},
    };
    for (const Case& c : cases) {
        ReadBack r;
        ASSERT_TRUE(readback_parse_tmux("0 0\n" + c.text + "\n", false, &r)) << c.name;
        EXPECT_EQ(r.cells[0], c.ch) << c.name;
        EXPECT_EQ(r.cells[1], c.attr) << c.name;
        // This also shows that the combining mark took no cell of its own.
        EXPECT_EQ(r.cells[2], ' ') << c.name << ": the next cell is blank";
    }
    ReadBack wide;
    ASSERT_TRUE(readback_parse_tmux("0 0\n漢z\n", false, &wide));
    // The wide character fills columns 0 and 1, so z is in column 2, at byte 4.
    EXPECT_EQ(wide.cells[4], 'z') << "a wide character takes two cells";
}

TEST(ReadBack, MonochromeAttributesAndTheRunsOwnCells) {
    ReadBack r;
    ASSERT_TRUE(readback_parse_tmux("0 0\n\x1b[7mR\x1b[0;4mU\x1b[0;1mB\x1b[0;1;4mX\x1b[0mN\n", true, &r));
    // In order: reverse, underline, bold, bold with underline, plain. In monochrome a foreground
    // of 1 means underline, and bit 3 adds bold.
    const uint8_t attrs[] = {0x70, 0x01, 0x0F, 0x09, 0x07};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.cells[i * 2 + 1], attrs[i]) << i;
    // An invisible cell of the run shows as a plain blank and keeps its value.
    uint8_t assumed[4000] = {};
    for (int i = 0; i < 4000; i += 2) assumed[i] = ' ', assumed[i + 1] = 0x07;
    // Bytes 20 and 21 are column 10, past the five characters captured, so the terminal shows a
    // blank there. Attribute 0x00 would hide the Q, so the two agree and the assumed cell is kept.
    assumed[20] = 'Q', assumed[21] = 0x00;
    readback_merge(&r, assumed, true);
    EXPECT_EQ(r.cells[20], 'Q');
    EXPECT_EQ(r.cells[21], 0x00);
    assumed[0] = 'Z';  // the run assumed another character: the terminal wins
    readback_merge(&r, assumed, true);
    EXPECT_EQ(r.cells[0], 'R');
}

TEST(ReadBack, MalformedInputIsRefusedOrClipped) {
    ReadBack r;
    EXPECT_FALSE(readback_parse_tmux("", false, &r));
    EXPECT_FALSE(readback_parse_tmux("no cursor\n", false, &r));
    std::string wide_line(300, 'w');
    // The cursor line asks for column 500 and row 90, which are held to 79 and 24. Of the 300 w's
    // only the first 80 fit the row, and the invalid bytes and unfinished escape on the next row
    // must not fail the parse.
    ASSERT_TRUE(readback_parse_tmux("500 90\n" + wide_line + "\n\xff\xfe\x1b[\n", false, &r));
    EXPECT_EQ(r.cursor_row, 24);
    EXPECT_EQ(r.cursor_col, 79);
    EXPECT_EQ(r.cells[79 * 2], 'w');
    // The header promises 25 x 80 cells but only one follows, so the image is refused.
    const uint8_t short_vcsa[] = {25, 80, 0, 0, 'a', 7};
    EXPECT_FALSE(readback_parse_vcsa(short_vcsa, sizeof short_vcsa, &r));
    // One row of two cells, complete in 8 bytes, is accepted although smaller than the PC screen;
    // cells beyond it read as blanks.
    const uint8_t tiny[] = {1, 2, 5, 5, 'a', 0x1E, 'b', 0x2F};
    ASSERT_TRUE(readback_parse_vcsa(tiny, sizeof tiny, &r));
    EXPECT_EQ(r.cells[2], 'b');
    EXPECT_EQ(r.cells[3], 0x2F);
    EXPECT_EQ(r.cells[4], ' ');
}

}  // namespace
