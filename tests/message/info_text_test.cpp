// Texts of the information pages.
#include <gtest/gtest.h>

#include "message/velk.h"

using namespace velk;

namespace {

TEST(InfoText, TimeAndDate) {
    EXPECT_EQ(info_time_text(9, 5, 3, true), " 9:05:03pm");
    EXPECT_EQ(info_time_text(12, 15, 0, false), "12:15:00am");
    EXPECT_EQ(info_time_text(9, 15, 0, false), " 9:15:00am");
    EXPECT_EQ(info_time_text(11, 59, 59, true).size(), 10u);
    EXPECT_EQ(info_date_text(3, 15, 1994), "03/15/1994");
    EXPECT_EQ(info_date_text(12, 31, 2026), "12/31/2026");
}

TEST(InfoText, NumbersWithCommas) {
    struct Case {
        uint64_t value;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},           {1000, "1,000"},
                 {1234567, "1,234,567"}, {123456, "123,456"}, {4294967295u, "4,294,967,295"},
                 {12345678901234ull, "12,345,678,901,234"}};
    for (const Case& c : cases) EXPECT_EQ(info_number_commas(c.value), c.text);
}

TEST(InfoText, SplittingLongEnvironmentStrings) {
    // 100 characters whose last ";" among positions 55-70 stands at 65.
    std::string path(100, 'x');
    path[20] = ';';
    path[60] = ';';
    path[65] = ';';
    auto pieces = info_split_pieces(path, 8);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], path.substr(0, 66));
    EXPECT_EQ(pieces[1], path.substr(66));

    // No break character in reach: pieces of 70.
    std::string plain(150, 'p');
    pieces = info_split_pieces(plain, 8);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 70u);
    EXPECT_EQ(pieces[1].size(), 70u);
    EXPECT_EQ(pieces[2].size(), 10u);

    // A break at start + 70 gives the longest piece, 71 characters.
    std::string at_end(120, 'q');
    at_end[70] = '\\';
    at_end[54] = ' ';  // below the window: not used
    pieces = info_split_pieces(at_end, 8);
    EXPECT_EQ(pieces[0].size(), 71u);
    EXPECT_EQ(pieces[0].back(), '\\');

    // Out of slots: no more pieces.
    EXPECT_EQ(info_split_pieces(plain, 2).size(), 2u);
    EXPECT_TRUE(info_split_pieces(plain, 0).empty());
}

}  // namespace
