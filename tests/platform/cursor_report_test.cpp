// Cursor position reports found among other terminal bytes.
#include <gtest/gtest.h>

#include "platform/terminal/cursor_report.h"

namespace {

TEST(CursorReport, TakenOutOfTheBytesAroundIt) {
    struct Case {
        const char* bytes;
        bool found;
        int row, col;
        const char* left;
    } cases[] = {
        {"\x1b[5;12R", true, 4, 11, ""},
        {"ab\x1b[25;80Rcd", true, 24, 79, "abcd"},
        {"\x1b[A\x1b[1;1R", true, 0, 0, "\x1b[A"},  // an arrow key typed before it stays
        {"\x1b[5;12", false, 0, 0, "\x1b[5;12"},    // incomplete
        {"\x1b[1;5A", false, 0, 0, "\x1b[1;5A"},    // Ctrl+Up, not a report
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        auto report = cursor_report_take(bytes);
        ASSERT_EQ(report.has_value(), c.found) << c.bytes + 1;
        if (report) {
            EXPECT_EQ(report->row, c.row);
            EXPECT_EQ(report->col, c.col);
        }
        EXPECT_EQ(bytes, c.left);
    }
}

}  // namespace
