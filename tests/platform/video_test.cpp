#include <gtest/gtest.h>

#include <array>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/pc/pc.h"
#include "support/test_machine.h"

namespace {

void fill_rows_with_letters() {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) pc_page0()[(row * 80 + col) * 2] = static_cast<uint8_t>('A' + row);
}

// How many of the colour segment's pages past the first are in memory.
int resident_pages_past_the_first() {
    std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    unsigned char in_core[kSegmentBytes / 4096] = {};
    uint8_t* segment = video_memory(kColorSegment, 0);
    if (::mincore(segment, kSegmentBytes, in_core) != 0) return -1;
    int resident = 0;
    for (std::size_t at = VideoSegment::kFirstPageBytes; at < kSegmentBytes; at += page) resident += in_core[at / page] & 1;
    return resident;
}

}  // namespace

TEST(BiosScroll, WindowsMoveAndNewLinesTakeTheAttribute) {
    struct Case {
        const char* name;
        bool up;
        uint8_t lines, top, left, bottom, right;
        int row, col;
        char expected;
        int attr;  // -1: not checked
    } cases[] = {
        {"up by one", true, 1, 0, 0, 11, 79, 0, 5, 'B', -1},
        {"up: new line at the bottom", true, 1, 0, 0, 11, 79, 11, 5, ' ', 0x1F},
        {"up: rows below untouched", true, 1, 0, 0, 11, 79, 12, 5, 'M', 0x07},
        {"down by one", false, 1, 12, 0, 24, 79, 13, 0, 'M', -1},
        {"down: new line at the top", false, 1, 12, 0, 24, 79, 12, 0, ' ', 0x1F},
        {"one column cleared by 25 lines", false, 25, 0, 7, 24, 7, 24, 7, ' ', 0x1F},
        {"next column untouched", false, 25, 0, 7, 24, 7, 24, 8, 'Y', 0x07},
        {"lines 0 clears", true, 0, 5, 5, 6, 6, 6, 6, ' ', 0x1F},
        {"window past the screen is clipped", true, 1, 20, 70, 200, 200, 24, 79, ' ', 0x1F},
    };
    for (const Case& c : cases) {
        test_machine_reset();
        fill_rows_with_letters();
        if (c.up) {
            bios_scroll_up(c.lines, 0x1F, c.top, c.left, c.bottom, c.right);
        } else {
            bios_scroll_down(c.lines, 0x1F, c.top, c.left, c.bottom, c.right);
        }
        EXPECT_EQ(test_char(c.row, c.col), static_cast<uint8_t>(c.expected)) << c.name;
        if (c.attr >= 0) {
            EXPECT_EQ(test_attr(c.row, c.col), c.attr) << c.name;
        }
    }
}

TEST(BiosScroll, ChargesPeriodTimeSoEffectsAnimate) {
    test_machine_reset();
    uint64_t before = clock_now_us();
    bios_scroll_up(1, 0x07, 0, 0, 11, 79);
    uint64_t cost = clock_now_us() - before;
    EXPECT_GT(cost, 1000u);   // a twelfth of the screen is several frames' worth of work on a period PC
    EXPECT_LT(cost, 50000u);
}

TEST(BiosVideo, ModeSetClearsAndResetsCursorAndBlink) {
    test_machine_reset();
    pc_page0()[0] = 'X';
    bios_cursor_set_position(5, 5);
    video_set_blink(false);
    bios_video_set_mode(7);
    EXPECT_EQ(bios_video_mode().mode, 7);
    EXPECT_EQ(bios_data_area()[0x87] & 0x02, 0x02);
    EXPECT_EQ(bios_display_combination(), 7);
    EXPECT_EQ(test_char(0, 0), ' ');
    EXPECT_EQ(test_attr(0, 0), 0x07);
    EXPECT_EQ(bios_cursor().row, 0);
    EXPECT_TRUE(video_blink());
    bios_video_set_mode(1);
    EXPECT_EQ(bios_video_mode().columns, 40);
}

TEST(BiosVideo, AModeSetBlanksEveryPageButLaysOutOnlyThoseAskedFor) {
    test_machine_reset();  // fresh video memory, then mode 3
    for (int i = 0; i < 2000; ++i) pc_page0()[i * 2] = 'p';  // a run that draws page 0 only
    EXPECT_EQ(resident_pages_past_the_first(), 0);

    // The blanks are there the moment anything looks past the first page:
    // 16K cells of ' ' on 07, and the rest of the segment as it was.
    uint8_t* segment = video_memory(kColorSegment);
    for (std::size_t at : {std::size_t{0x1000}, std::size_t{0x3000}, std::size_t{0x7FFE}}) {
        EXPECT_EQ(segment[at], ' ') << at;
        EXPECT_EQ(segment[at + 1], 0x07) << at;
    }
    EXPECT_EQ(segment[0x8000], 0);
    EXPECT_EQ(segment[0], 'p');

    // A later mode set blanks what a run wrote there, text or graphics.
    segment[0x3000] = 'Z';
    bios_video_set_mode(3);
    EXPECT_EQ(video_memory(kColorSegment)[0x3000], ' ');
    video_memory(kColorSegment)[0x3000] = 'Z';
    bios_video_set_mode(0x13);
    EXPECT_EQ(video_memory(kColorSegment)[0x3000], 0);
    EXPECT_EQ(video_memory(kColorSegment)[0x3001], 0);
}

// A write marks written exactly the cells of page 0 that one of its bytes
// lands in: from its offset to the end of the segment, then from the
// segment's start where it wraps around.
TEST(WrittenMarks, AWriteMarksThePageZeroCellsItsBytesLandIn) {
    struct Case {
        uint16_t offset;
        std::size_t bytes;
    } cases[] = {
        {0, 2}, {1, 2}, {3, 1}, {158, 4}, {3998, 8}, {3999, 1}, {4000, 20}, {100, 0},
        {65534, 6}, {65535, 2}, {60000, 9000}, {2, 200000},
    };
    for (const Case& c : cases) {
        test_machine_reset();
        pc().written.fill(0);  // the run writes from here on
        std::array<uint8_t, 2000> expected{};
        for (std::size_t i = 0; i < c.bytes; ++i) {
            std::size_t at = static_cast<uint16_t>(c.offset + i);
            if (at < kPageBytes) expected[at / 2] = 1;
        }
        video_mark_written(kColorSegment, c.offset, c.bytes);
        EXPECT_EQ(pc().written, expected) << c.offset << " + " << c.bytes;
    }
}
