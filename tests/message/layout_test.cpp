// Window geometry and the errorlevels that answers become.
#include <gtest/gtest.h>

#include "message/velk.h"

using namespace velk;

namespace {

// Width is the longest line plus 3, but at least 16; the input windows here are 67 and 25 wide.
// Height is the line count plus 4 for a key prompt, 2 for a question and 6 for an input. Top is
// (24 - height) / 2 and left (79 - width) / 2, rounded down; bottom and right add the size. For 18
// plain lines: height 22, top 1, bottom 23.
TEST(Layout, SizesAndLimitsByPromptKind) {
    struct Case {
        int longest, count, kind;
        int width, height, top, left, bottom, right;
        bool fits;
    } cases[] = {
        {5, 18, kPromptKey, 16, 22, 1, 31, 23, 47, true},     // eighteen plain lines fit
        {5, 19, kPromptKey, 16, 23, 0, 31, 23, 47, true},     // nineteen still fit
        {5, 20, kPromptKey, 16, 24, 0, 31, 24, 47, false},    // twenty do not
        {5, 21, kPromptYesNo, 16, 23, 0, 31, 23, 47, true},   // a question fits 21
        {5, 22, kPromptYesNo, 16, 24, 0, 31, 24, 47, false},
        {5, 17, kPromptText, 67, 23, 0, 6, 23, 73, true},     // an input window 17
        {5, 18, kPromptNumber, 25, 24, 0, 27, 24, 52, false},
        {70, 1, kPromptKey, 73, 5, 9, 3, 14, 76, true},       // a 70-character line
        {71, 1, kPromptKey, 74, 5, 9, 2, 14, 76, true},       // page lines may pass 70
        {72, 1, kPromptKey, 75, 5, 9, 2, 14, 77, false},
        {0, 0, kPromptYesNo, 16, 2, 11, 31, 13, 47, true},    // "/ask" alone
        {300, 1, kPromptKey, 303, 5, 9, -112, 14, 191, false},  // far too wide: left below 0
    };
    for (const Case& c : cases) {
        MessageLayout l = layout_compute(c.longest, c.count, c.kind);
        std::string what = "longest " + std::to_string(c.longest) + " count " + std::to_string(c.count) +
                           " kind " + std::to_string(c.kind);
        EXPECT_EQ(l.width, c.width) << what;
        EXPECT_EQ(l.height, c.height) << what;
        EXPECT_EQ(l.top, c.top) << what;
        EXPECT_EQ(l.left, c.left) << what;
        EXPECT_EQ(l.bottom, c.bottom) << what;
        EXPECT_EQ(l.right, c.right) << what;
        EXPECT_EQ(l.fits, c.fits) << what;
    }
    // The column counts from the window's left edge: (16 - 6) / 2 + 1 = 6.
    EXPECT_EQ(layout_center_column(16, 6), 6);  // "(y/n)?" in the empty question window
}

TEST(Results, NumberHourVersionAndAnswer) {
    struct NumberCase {
        const char* typed;
        int result;
    } numbers[] = {{"", 0}, {"42", 42}, {"456", 255}, {"255", 255}, {"007", 7}, {"-5", 0}, {"999", 255}};
    // Results stop at 255, so "456" gives 255, a negative number gives 0, and leading zeros do not
    // make "007" octal.
    for (const NumberCase& c : numbers) EXPECT_EQ(result_from_number(c.typed), c.result) << c.typed;

    struct HourCase {
        int hour12;
        bool pm;
        int result;
    } hours[] = {{12, false, 24}, {12, true, 12}, {1, true, 13}, {9, false, 9}, {11, true, 23}, {1, false, 1}};
    // Midnight becomes 24, not 0; noon stays 12, and other pm hours add 12, so 11 pm is 23.
    for (const HourCase& c : hours) EXPECT_EQ(result_from_hour(c.hour12, c.pm), c.result) << c.hour12 << c.pm;

    // The major version times ten plus the first digit of a two-digit minor: 6.22 gives 60 + 2 =
    // 62.
    EXPECT_EQ(result_from_dos_version(6, 22), 62);
    EXPECT_EQ(result_from_dos_version(5, 0), 50);
    EXPECT_EQ(result_from_dos_version(3, 30), 33);

    // The low byte of the key word is the character, 0x79 for "y". A result of -1 keeps other keys
    // apart from a real no, which is 0.
    EXPECT_EQ(result_from_answer(0x1579), 1);  // y
    EXPECT_EQ(result_from_answer(0x1559), 1);  // Y
    EXPECT_EQ(result_from_answer(0x316E), 0);  // n
    EXPECT_EQ(result_from_answer(0x314E), 0);  // N
    EXPECT_EQ(result_from_answer(0x011B), -1); // Esc
    EXPECT_EQ(result_from_answer(0x1C0D), -1); // Enter
    EXPECT_EQ(result_from_answer(0x2D78), -1); // x
}

}  // namespace
