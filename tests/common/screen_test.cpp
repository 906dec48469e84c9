/*
 * Screen, cursor, key and text helpers run here against an emulated PC, and the tests compare its
 * display memory, BIOS state and clock with exact values. test_machine_reset comes first because
 * it replaces the machine state, optionally with scripted keys and a video mode. Screen tests then
 * usually call screen_select before drawing, and read the result back through the test_ helpers,
 * the screen functions themselves or pc().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/cursor.h"
#include "common/key.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/pc/pc.h"
#include "support/test_machine.h"

TEST(ScreenSelect, PicksTheSegmentOfTheModeWithoutSwitching) {
    struct Case {
        const char* name;
        uint8_t mode;
        uint8_t page;
        uint16_t segment;
        bool forced;
    } cases[] = {
        {"colour text", 3, 0, kColorSegment, false},
        {"colour text, mode 2", 2, 0, kColorSegment, false},
        {"monochrome", 7, 0, kMonoSegment, false},
        {"40 columns", 1, 0, kColorSegment, true},
        {"graphics", 0x13, 0, kColorSegment, true},
        {"page 1", 3, 1, kColorSegment, true},
    };
    for (const Case& c : cases) {
        test_machine_reset("", c.mode);
        // Offset 0x62 of the BIOS data area holds the active display page, so poking it puts the
        // machine on page 1 without a BIOS call.
        bios_data_area()[0x62] = c.page;
        pc_page0()[0] = 'X';
        screen_select();
        EXPECT_EQ(video_state().segment, c.segment) << c.name;
        EXPECT_EQ(video_state().mode_forced, c.forced) << c.name;
        if (!c.forced) EXPECT_EQ(pc_page0()[0], 'X') << c.name << ": screen untouched";
        else EXPECT_EQ(bios_video_mode().mode, 3) << c.name;
    }
}

TEST(ScreenPutCount, ContinuesOnTheNextRowPastColumn79) {
    test_machine_reset();
    screen_select();
    // Five cells fit in columns 75 to 79 of row 3; the other five take columns 0 to 4 of row 4, so
    // column 5 must still have the attribute 0x07.
    screen_put_count(3, 75, 10, "ABCDEFGHIJ", 0x1E);
    EXPECT_EQ(test_row_text(3).substr(75), "ABCDE");
    EXPECT_EQ(test_row_text(4).substr(0, 6), "FGHIJ ");
    EXPECT_EQ(test_attr(4, 4), 0x1E);
    EXPECT_EQ(test_attr(4, 5), 0x07);
}

TEST(ScreenFillText, TilesWithOneBlankBetweenCopiesAcrossRowEnds) {
    test_machine_reset();
    screen_select();
    screen_fill_text("* Message * ", 0x30, 12);
    std::string all;
    for (int row = 0; row < 25; ++row) all += test_row_text(row);
    for (int cell = 0; cell < 2000; ++cell) {
        // Twelve characters plus one blank repeat every 13 cells. 2000 = 153 * 13 + 11, so the
        // last copy starts at cell 1989 (row 24, column 69) and is cut after 11 characters.
        int i = cell % 13;
        char expected = i < 12 ? "* Message * "[i] : ' ';
        ASSERT_EQ(all[static_cast<std::size_t>(cell)], expected) << "cell " << cell;
    }
    EXPECT_EQ(test_row_text(24).substr(69), std::string("* Message *"));
    EXPECT_EQ(test_attr(24, 79), 0x30);
}

TEST(ScreenFill, HighByteOfTheCharacterIsOredIntoTheAttribute) {
    test_machine_reset();
    screen_select();
    screen_fill(0x17, 0x0141);
    EXPECT_EQ(test_char(12, 40), 'A');
    EXPECT_EQ(test_attr(12, 40), 0x17);
    // 0x10 | 0x8E gives 0x9E. The earlier fill could not show the OR, since 0x17 already has bit 0
    // set.
    screen_fill(0x10, 0x8E20);
    EXPECT_EQ(test_attr(0, 0), 0x9E);
}

TEST(ScreenAttrs, XorTwiceRestoresAndSetKeepsCharacters) {
    test_machine_reset();
    screen_select();
    screen_fill_text("abc", 0x1E, 3);
    uint8_t before[4000];
    screen_save(before);
    screen_xor_attrs(0x7F);
    // Checked halfway, because an XOR that did nothing would also pass the comparison of the two
    // saved pages.
    EXPECT_EQ(test_attr(0, 0), 0x1E ^ 0x7F);
    screen_xor_attrs(0x7F);
    uint8_t after[4000];
    screen_save(after);
    EXPECT_EQ(std::memcmp(before, after, 4000), 0);
    screen_set_attrs(0x4F);
    EXPECT_EQ(test_char(0, 1), 'b');
    EXPECT_EQ(test_attr(24, 79), 0x4F);
}

TEST(ScreenRows, SaveAndRestoreOneRow) {
    test_machine_reset();
    screen_select();
    screen_fill_row(7, 0x2F41);
    uint8_t row[160];
    screen_save_row(7, row);
    // Overwrites the row so that the restore has something to undo.
    screen_hline(7, 0, 80, 0x07);
    EXPECT_EQ(test_char(7, 10), 0xC4);
    screen_restore_row(7, row);
    EXPECT_EQ(test_char(7, 10), 'A');
    EXPECT_EQ(test_attr(7, 79), 0x2F);
}

TEST(ScreenAttrAt, ReadsTheSegmentTheEgaByteNames) {
    test_machine_reset();
    // A cell is two bytes, character then attribute, hence the + 1. screen_select is not called in
    // this test.
    pc_page0()[(12 * 80 + 39) * 2 + 1] = 0x1E;
    EXPECT_EQ(screen_attr_at(12, 39), 0x1E);
    test_machine_reset("", 7);
    pc_page0()[1] = 0x70;
    EXPECT_EQ(screen_attr_at(0, 0), 0x70);
}

TEST(ScreenOffsets, AnyRowAndColumnStayInsideTheSegment) {
    test_machine_reset();
    screen_select();
    screen_put_cell(255, 255, 0x0741);
    // The run covers cells 20650 to 20949, which includes (255, 255) at cell 20655, so 'x'
    // replaces the 'A' stored there.
    screen_put_count(255, 250, 300, std::string(300, 'x').c_str(), 0x07);
    EXPECT_EQ(screen_get_cell(255, 255) & 0xFF, 'x');
}

TEST(ScreenOffsets, CellsPastTheFirstPageReadAsTheModeSetLeftThem) {
    test_machine_reset();
    screen_select();
    screen_put_cell(0, 0, 0x1F41);
    // Row 30 is on the second 4 KB page, row 204 on the eighth.
    EXPECT_EQ(screen_get_cell(30, 0), 0x0720);
    EXPECT_EQ(screen_attr_at(204, 0), 0x07);
    uint8_t row[160];
    screen_save_row(100, row);
    EXPECT_EQ(row[158], ' ');
    EXPECT_EQ(row[159], 0x07);
    EXPECT_EQ(screen_get_cell(0, 0), 0x1F41);
}

TEST(Cursor, HideAndShowKeepTheShape) {
    test_machine_reset();
    bios_cursor_set_shape(0x0B, 0x0C);
    cursor_hide();
    EXPECT_EQ(bios_cursor().start, 0x2B);
    cursor_show();
    // A second show must change nothing: hiding sets bit 0x20 of the start line (0x0B becomes
    // 0x2B), and a show that toggled the bit would hide the cursor again.
    cursor_show();
    EXPECT_EQ(bios_cursor().start, 0x0B);
    EXPECT_EQ(bios_cursor().end, 0x0C);
}

TEST(Keys, PollIsEmptyWithoutKeysAndConsumesAWaitingKey) {
    test_machine_reset("<Esc>");
    EXPECT_EQ(key_poll(), kKeyEsc);
    EXPECT_EQ(key_poll(), 0);
    test_machine_reset("<wait 1s>x");
    EXPECT_EQ(key_poll(), 0);
    // Scan code 0x2D is in the high byte and ASCII 'x' in the low byte. The wait moves the virtual
    // clock to the key's arrival at one second.
    EXPECT_EQ(key_wait(), 0x2D78);
    EXPECT_EQ(clock_now_us(), 1000000u);
}

TEST(Text, LengthCopyAppend) {
    char buffer[32] = "ab";
    EXPECT_EQ(text_length(buffer), 2);
    text_append(buffer, "cde");
    EXPECT_STREQ(buffer, "abcde");
    // The shorter copy must bring its own terminator, or the old tail would leave "zbcde".
    text_copy(buffer, "z");
    EXPECT_STREQ(buffer, "z");
}

// A run of cells put at once marks the cells it covers, across rows, up
// to the page's end, and around the segment's end.
TEST(ScreenOffsets, APutCountMarksTheCellsItCovers) {
    test_machine_reset();
    screen_select();
    pc().written.fill(0);  // the run writes from here on
    // The run starts at cell 24 * 80 + 70 = 1990, so ten of its 20 cells lie on the page and ten
    // past it.
    screen_put_count(24, 70, 20, std::string(20, 'x').c_str(), 0x1E);
    for (int cell = 0; cell < 2000; ++cell) EXPECT_EQ(pc().written[cell], cell >= 1990 ? 1 : 0) << cell;
    test_machine_reset();
    screen_select();
    pc().written.fill(0);
    // Row 255 starts at cell 20400 and a 64 KB segment has 32768 cells, so 12368 fit and the
    // remaining 2632 cover the whole first page.
    screen_put_count(255, 0, 15000, std::string(15000, 'y').c_str(), 0x07);  // wraps to the segment's start
    for (int cell = 0; cell < 2000; ++cell) ASSERT_EQ(pc().written[cell], 1) << cell;
    EXPECT_EQ(pc_page0()[0], 'y');
}


// A column put at once stores and marks its cells one under the other and
// names their rows; past row 255 it goes on at row 0, as the PC's 8-bit
// rows do, and rows past the page touch nothing shown.
TEST(ScreenOffsets, APutColumnMarksItsCellsAndWrapsAtRow256) {
    test_machine_reset();
    screen_select();
    pc().written.fill(0);
    pc().changed_rows = 0;
    screen_put_column(22, 79, 5, "ABCDE", 0x1E);
    for (int cell = 0; cell < 2000; ++cell) {
        bool in_column = cell % 80 == 79 && cell / 80 >= 22;
        ASSERT_EQ(pc().written[cell], in_column ? 1 : 0) << cell;
    }
    // One bit per row: only 22, 23 and 24 are set, although the column runs on to row 26.
    EXPECT_EQ(pc().changed_rows, 0x7u << 22);
    EXPECT_EQ(screen_get_cell(24, 79), 0x1E43);
    EXPECT_EQ(screen_get_cell(25, 79), 0x1E44);  // stored past the page, never shown
    pc().written.fill(0);
    // The four cells land on rows 254, 255, 0 and 1; the last two are page cells 3 and 83.
    screen_put_column(254, 3, 4, "wxyz", 0x07);
    EXPECT_EQ(screen_get_cell(255, 3), 0x0778);
    EXPECT_EQ(screen_get_cell(0, 3), 0x0779);
    EXPECT_EQ(screen_get_cell(1, 3), 0x077A);
    for (int cell = 0; cell < 2000; ++cell) ASSERT_EQ(pc().written[cell], cell == 3 || cell == 83 ? 1 : 0) << cell;
}
