#include <gtest/gtest.h>

#include <string>

#include "common/screen.h"
#include "common/window.h"
#include "platform/pc/pc.h"
#include "support/test_machine.h"

namespace {

// A blank screen of 'x' in 0x70, so every written cell and attribute shows.
void reset_screen() {
    test_machine_reset();
    screen_select();
    screen_fill(0x70, 'x');
}

std::string repeat(int n, char ch) { return std::string(static_cast<std::size_t>(n), ch); }

}  // namespace

TEST(WindowDraw, DrawsFrameInteriorAndShadowOfTheMessageWindow) {
    reset_screen();
    window_draw(WindowFrame{10, 30, 14, 50, 0, 0x1B});
    const std::string top = "\xDA" + repeat(19, '\xC4') + "\xBF";
    const std::string middle = "\xB3" + repeat(19, ' ') + "\xB3";
    const std::string bottom = "\xC0" + repeat(19, '\xC4') + "\xD9";
    EXPECT_EQ(test_row_text(10).substr(30, 21), top);
    for (int row = 11; row <= 13; ++row) EXPECT_EQ(test_row_text(row).substr(30, 21), middle) << "row " << row;
    EXPECT_EQ(test_row_text(14).substr(30, 21), bottom);
    for (int row = 10; row <= 14; ++row)
        for (int col = 30; col <= 50; ++col) ASSERT_EQ(test_attr(row, col), 0x1B) << row << "," << col;

    // Shadow: attributes only, the characters underneath stay.
    for (int row = 11; row <= 14; ++row)
        for (int col : {51, 52}) {
            EXPECT_EQ(test_attr(row, col), 0x08) << row << "," << col;
            EXPECT_EQ(test_char(row, col), 'x') << row << "," << col;
        }
    for (int col = 32; col <= 52; ++col) EXPECT_EQ(test_attr(15, col), 0x08) << "row 15 col " << col;
    // No shadow beside the top line, left of column 32 below, or past column 52.
    EXPECT_EQ(test_attr(10, 51), 0x70);
    EXPECT_EQ(test_attr(10, 52), 0x70);
    EXPECT_EQ(test_attr(15, 31), 0x70);
    EXPECT_EQ(test_attr(15, 53), 0x70);
    EXPECT_EQ(test_attr(12, 53), 0x70);
    EXPECT_EQ(test_attr(16, 40), 0x70);
    EXPECT_EQ(test_row_text(15), repeat(80, 'x'));
}

TEST(WindowDraw, FrameStyleChoosesCharactersByItsLowByte) {
    struct Case {
        uint16_t style;
        const char* chars;  // horizontal, vertical, top-left, top-right, bottom-left, bottom-right
    } cases[] = {
        {0, "\xC4\xB3\xDA\xBF\xC0\xD9"},      {1, "\xC4\xBA\xD6\xB7\xD3\xBD"},
        {2, "\xCD\xB3\xD5\xB8\xD4\xBE"},      {3, "\xCD\xBA\xC9\xBB\xC8\xBC"},
        {5, "\xC4\xB3\xDA\xBF\xC0\xD9"},      {0x0103, "\xCD\xBA\xC9\xBB\xC8\xBC"},
        {0xFF00, "\xC4\xB3\xDA\xBF\xC0\xD9"},
    };
    for (const Case& c : cases) {
        reset_screen();
        window_draw(WindowFrame{2, 4, 6, 12, c.style, 0x1F});
        auto at = [](int row, int col) { return static_cast<char>(test_char(row, col)); };
        std::string got{at(2, 5), at(3, 4), at(2, 4), at(2, 12), at(6, 4), at(6, 12)};
        EXPECT_EQ(got, c.chars) << "style " << c.style;
        EXPECT_EQ(at(6, 8), c.chars[0]) << "style " << c.style << " bottom line";
        EXPECT_EQ(at(4, 12), c.chars[1]) << "style " << c.style << " right line";
    }
}

TEST(WindowDraw, SmallestWindowAndItsShadow) {
    reset_screen();
    window_draw(WindowFrame{5, 10, 7, 12, 3, 0x4E});
    EXPECT_EQ(test_row_text(5).substr(10, 3), "\xC9\xCD\xBB");
    EXPECT_EQ(test_row_text(6).substr(10, 3), "\xBA \xBA");
    EXPECT_EQ(test_row_text(7).substr(10, 3), "\xC8\xCD\xBC");
    struct Cell {
        int row, col;
        uint8_t attr;
    } cells[] = {
        {5, 13, 0x70}, {5, 14, 0x70},                                // beside the top line: none
        {6, 13, 0x08}, {6, 14, 0x08}, {7, 13, 0x08}, {7, 14, 0x08},  // right
        {8, 11, 0x70}, {8, 12, 0x08}, {8, 13, 0x08}, {8, 14, 0x08}, {8, 15, 0x70},  // below
    };
    for (const Cell& c : cells) EXPECT_EQ(test_attr(c.row, c.col), c.attr) << c.row << "," << c.col;
}

TEST(WindowDraw, ShadowPastTheScreenEdges) {
    // Right frame on column 79: the shadow cells fall on columns 0-1 of the
    // next row, as the cell order of the screen has it.
    reset_screen();
    window_draw(WindowFrame{3, 70, 5, 79, 0, 0x1B});
    struct Cell {
        int row, col;
        uint8_t attr;
    } cells[] = {
        {4, 0, 0x70},                                // row 3 (top line) has no shadow
        {5, 0, 0x08}, {5, 1, 0x08}, {5, 2, 0x70},    // shadow of row 4
        {6, 0, 0x08}, {6, 1, 0x08},                  // shadow of the bottom line
        {6, 71, 0x70}, {6, 72, 0x08}, {6, 79, 0x08}, // the row below the frame...
        {7, 0, 0x08}, {7, 1, 0x08}, {7, 2, 0x70},    // ...continues on the next row
    };
    for (const Cell& c : cells) EXPECT_EQ(test_attr(c.row, c.col), c.attr) << c.row << "," << c.col;
    EXPECT_EQ(test_char(5, 0), 'x');

    // Bottom frame on row 24: the shadow row below the screen is not written,
    // and memory past the page stays as it was.
    reset_screen();
    uint8_t* memory = video_memory(kColorSegment);
    memory[4001] = 0x55;
    memory[4000 + 2 * 60 + 1] = 0x55;
    window_draw(WindowFrame{20, 50, 24, 78, 0, 0x1B});
    EXPECT_EQ(test_attr(24, 79), 0x08);
    EXPECT_EQ(memory[4001], 0x55);
    EXPECT_EQ(memory[4000 + 2 * 60 + 1], 0x55);
}

TEST(WindowPut, WritesAtPositionsCountedFromTheFrameCorner) {
    reset_screen();
    WindowFrame window{10, 30, 14, 50, 3, 0x1B};
    window_draw(window);
    window_put_text(window, 0, 3, "Title", 0x1E);    // over the top frame line
    window_put_text(window, 2, 0, ">", 0x1F);        // over the left frame line
    window_put_count(window, 1, 1, "Hello, world", 0x1F, 5);
    EXPECT_EQ(test_row_text(10).substr(30, 10), "\xC9\xCD\xCDTitle\xCD\xCD");
    EXPECT_EQ(test_attr(10, 33), 0x1E);
    EXPECT_EQ(test_attr(10, 38), 0x1B);
    EXPECT_EQ(test_row_text(12).substr(30, 2), "> ");
    EXPECT_EQ(test_row_text(11).substr(30, 8), "\xBAHello  ");
    EXPECT_EQ(test_attr(11, 35), 0x1F);
    EXPECT_EQ(test_attr(11, 36), 0x1B) << "count stops the write";

    // Empty text and a count of 0 write nothing.
    window_put_text(window, 3, 1, "", 0x4F);
    window_put_count(window, 3, 1, "abc", 0x4F, 0);
    EXPECT_EQ(test_attr(13, 31), 0x1B);
    EXPECT_EQ(test_char(13, 31), ' ');
}

TEST(WindowPaint, ChangesAttributesOnlyForTheCount) {
    reset_screen();
    WindowFrame window{4, 20, 12, 40, 3, 0x1B};
    window_draw(window);
    window_put_text(window, 3, 2, "Selection", 0x1E);
    std::string before = test_row_text(7);
    window_paint(window, 3, 1, 18, 0x70);
    EXPECT_EQ(test_row_text(7), before);
    EXPECT_EQ(test_attr(7, 20), 0x1B);
    for (int col = 21; col <= 38; ++col) EXPECT_EQ(test_attr(7, col), 0x70) << col;
    EXPECT_EQ(test_attr(7, 39), 0x1B);
    EXPECT_EQ(test_attr(6, 21), 0x1B);
}

TEST(WindowPut, PositionsWrapIn8BitArithmetic) {
    // left 250 + column 10 is screen column 4 (260 mod 256).
    reset_screen();
    WindowFrame window{2, 250, 4, 255, 0, 0x1B};
    window_put_text(window, 1, 10, "AB", 0x1F);
    EXPECT_EQ(test_row_text(3).substr(4, 2), "AB");
    window_paint(window, 1, 10, 2, 0x4F);
    EXPECT_EQ(test_attr(3, 4), 0x4F);
    EXPECT_EQ(test_attr(3, 5), 0x4F);
}
