/*
 * Checks how text written to the console moves the cursor and changes the cells of the 80 by 25
 * text page. The tests reset the machine, place the cursor or poke cells straight into page
 * memory, write a string, then read back the cursor, characters and attributes. The reset has to
 * come first, because the screen and cursor are shared machine state that would otherwise carry
 * over.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/pc.h"
#include "support/test_machine.h"

namespace {

void write(const std::string& text) { console_write(text.data(), text.size()); }

void put_cursor(int row, int col) { bios_cursor_set_position(static_cast<uint8_t>(row), static_cast<uint8_t>(col)); }

}  // namespace

// In the first tab row the cursor goes from column 3 to 8, x lands there, and the cursor ends at
// 9. From column 8, already a stop, the tab goes on to 16. In the wrap row, ab fills columns 78
// and 79 and cd starts the next row.
TEST(Console, TeletypeRules) {
    struct Case {
        const char* name;
        int row, col;
        std::string text;
        int end_row, end_col;
        int check_row;
        std::string check_text;  // start of check_row afterwards
    } cases[] = {
        {"line end is CR LF", 0, 5, "ab\ncd", 1, 2, 1, "cd"},
        {"tab to the next multiple of 8", 2, 3, "\tx", 2, 9, 2, "        x"},
        {"tab at a stop still moves", 3, 8, "\ty", 3, 17, 3, "                y"},
        {"wrap at column 80", 4, 78, "abcd", 5, 2, 5, "cd"},
        {"backspace stops at column 0", 6, 1, "\b\bz", 6, 1, 6, "z"},
        {"carriage return", 7, 10, "\rq", 7, 1, 7, "q"},
    };
    for (const Case& c : cases) {
        test_machine_reset();
        put_cursor(c.row, c.col);
        write(c.text);
        EXPECT_EQ(bios_cursor().row, c.end_row) << c.name;
        EXPECT_EQ(bios_cursor().col, c.end_col) << c.name;
        EXPECT_EQ(test_row_text(c.check_row).substr(0, c.check_text.size()), c.check_text) << c.name;
    }
}

// A cell takes two bytes, character then attribute, so a row is 160 bytes and odd offsets are
// attributes.
TEST(Console, ScrollsAtTheBottomWithTheAttributeUnderTheCursor) {
    test_machine_reset();
    uint8_t* page = pc_page0();
    page[1] = 0x1E;            // row 0 disappears
    page[80 * 2] = 'k';        // row 1 moves to row 0
    page[24 * 160 + 1] = 0x4F; // attribute under the cursor at row 24, column 0
    put_cursor(24, 0);
    // The line end scrolls the page, which moves the text from row 24 to row 23 and leaves a new
    // bottom row carrying 0x4F.
    write("last\n");
    EXPECT_EQ(test_char(0, 0), 'k');
    EXPECT_EQ(test_row_text(23).substr(0, 4), "last");
    EXPECT_EQ(test_attr(24, 0), 0x4F);
    EXPECT_EQ(bios_cursor().row, 24);
    EXPECT_EQ(bios_cursor().col, 0);
}

TEST(Console, KeepsCellAttributesAndRecordsTheTextAsUtf8) {
    test_machine_reset();
    pc_page0()[1] = 0x70;
    // Code 0x10 is shown as a glyph, not obeyed as a control code.
    write("\x10 \xC9\xCD");
    EXPECT_EQ(test_attr(0, 0), 0x70);
    EXPECT_EQ(pc().console_text, "► ╔═");
}

TEST(Console, CursorBeyondTheScreenIsBroughtBackBeforeWriting) {
    test_machine_reset();
    put_cursor(200, 200);
    write("x");
    EXPECT_EQ(test_char(23, 79), 'x');  // written at the last cell, then the wrap scrolled it up
}
