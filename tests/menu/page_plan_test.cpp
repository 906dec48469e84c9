// The page plan over menu sizes, the More/Back steps with the errorlevel
// numbering, and the pointer hit test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/clock_text.h"
#include "menu/command_line.h"
#include "menu/page_plan.h"

namespace {

using namespace torquine;

// Every string has the same length, so the title, the count and any entry a test overwrites are
// all that can change a page's layout.
std::vector<std::string> selections(int count, int length = 5) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(std::string(static_cast<std::size_t>(length), 'a'));
    return list;
}

TEST(TorquinePagePlan, PagesEntriesAndRowsByMenuSize) {
    // The numbers hang together: entries is last - first + 1 plus one each for Back and More, and
    // rows is entries + 1. Page 2 of 33 selections holds 17 to 32, so 16 + 2 = 18 entries and 19
    // rows.
    struct PageRow {
        int first, last, entries, rows;
        bool back, more;
    };
    // The counts sit on both sides of the 16-selection page limit: 16 stays on one page, while 17
    // opens a second page for a single selection.
    struct Case {
        int count;
        std::vector<PageRow> pages;
    } cases[] = {
        {1, {{1, 1, 1, 2, false, false}}},
        {3, {{1, 3, 3, 4, false, false}}},
        {16, {{1, 16, 16, 17, false, false}}},
        {17, {{1, 16, 17, 18, false, true}, {17, 17, 2, 3, true, false}}},
        {18, {{1, 16, 17, 18, false, true}, {17, 18, 3, 4, true, false}}},
        {32, {{1, 16, 17, 18, false, true}, {17, 32, 17, 18, true, false}}},
        {33, {{1, 16, 17, 18, false, true}, {17, 32, 18, 19, true, true}, {33, 33, 2, 3, true, false}}},
        {48, {{1, 16, 17, 18, false, true}, {17, 32, 18, 19, true, true}, {33, 48, 17, 18, true, false}}},
    };
    for (const Case& c : cases) {
        PagePlan plan = page_plan_make("T", selections(c.count));
        // This has to be an ASSERT, because the loop below runs to plan.count and would index past
        // c.pages if the plan had more pages than expected.
        ASSERT_EQ(plan.count, static_cast<int>(c.pages.size())) << c.count;
        for (int p = 0; p < plan.count; ++p) {
            const MenuPage& page = plan.pages[p];
            const PageRow& want = c.pages[static_cast<std::size_t>(p)];
            EXPECT_EQ(page.first, want.first) << c.count << " page " << p + 1;
            EXPECT_EQ(page.last, want.last) << c.count << " page " << p + 1;
            EXPECT_EQ(page.entries, want.entries) << c.count << " page " << p + 1;
            EXPECT_EQ(page.rows, want.rows) << c.count << " page " << p + 1;
            EXPECT_EQ(page.back, want.back) << c.count << " page " << p + 1;
            EXPECT_EQ(page.more, want.more) << c.count << " page " << p + 1;
            EXPECT_LE(page_frame(page).bottom, 24) << c.count;
            EXPECT_GE(page_frame(page).top, 1) << "the status row stays free: " << c.count;
        }
    }
}

TEST(TorquinePagePlan, WidthsGrowAndPagedMenusAreAtLeastEleven) {
    std::vector<std::string> list = selections(18, 5);
    // Index 16 is selection 17, the first on page 2. Page 1 keeps its width, which shows that each
    // page is measured by its own entries.
    list[16] = std::string(30, 'b');
    PagePlan plan = page_plan_make("Main", list);
    // Five letters plus 3 would give 8, but a paged menu is raised to 11. Page 2 gets 30 + 3 = 33.
    EXPECT_EQ(plan.pages[0].width, 11);
    EXPECT_EQ(plan.pages[1].width, 33);
    // The longer of title and selections decides: 20 + 3 = 23 here, and "Three" gives 5 + 3 = 8 in
    // the next check.
    EXPECT_EQ(page_plan_make(std::string(20, 't'), selections(3, 3)).pages[0].width, 23);
    EXPECT_EQ(page_plan_make("Main", {"One", "Two", "Three"}).pages[0].width, 8);
}

TEST(TorquinePagePlan, FrameAndWidthLimit) {
    MenuPage page = page_plan_make("Main", {"One", "Two", "Three"}).pages[0];
    PageFrame frame = page_frame(page);
    // The edges are inclusive: bottom - top is the page's 4 rows and right - left is its width of
    // 8.
    EXPECT_EQ(frame.top, 10);
    EXPECT_EQ(frame.left, 35);
    EXPECT_EQ(frame.bottom, 14);
    EXPECT_EQ(frame.right, 43);
    // 75 letters give width 78, which spans columns 0 to 78. One letter more no longer fits.
    MenuPage widest = page_plan_make("T", {std::string(75, 'x')}).pages[0];
    EXPECT_TRUE(page_fits(widest));
    EXPECT_EQ(page_frame(widest).left, 0);
    EXPECT_EQ(page_frame(widest).right, 78);
    EXPECT_FALSE(page_fits(page_plan_make("T", {std::string(76, 'x')}).pages[0]));
}

TEST(TorquinePageSteps, MoreBackAndErrorlevels) {
    // Pages and entries count from 1, and entry 0 ends the menu with errorlevel 0. A next_page of
    // 0 means the menu is finished. Back, where present, is entry 1 and shifts the selections
    // down: on page 2 of 18, entry 2 is selection 17. More is the last entry, so 18 on page 2 of
    // 33.
    struct Case {
        int count, page, entry;
        int next_page, errorlevel;
    } cases[] = {
        {3, 1, 0, 0, 0},      {3, 1, 3, 0, 3},       {16, 1, 16, 0, 16},
        {18, 1, 17, 2, 0},    {18, 1, 0, 0, 0},      {18, 2, 1, 1, 0},   {18, 2, 2, 0, 17},  {18, 2, 3, 0, 18},
        {17, 1, 17, 2, 0},    {17, 2, 2, 0, 17},     {17, 2, 1, 1, 0},
        {32, 2, 17, 0, 32},   {33, 2, 18, 3, 0},     {33, 3, 2, 0, 33},  {33, 3, 1, 2, 0},
        {48, 2, 18, 3, 0},    {48, 2, 17, 0, 32},    {48, 3, 17, 0, 48}, {48, 3, 0, 0, 0},   {48, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PagePlan plan = page_plan_make("T", selections(c.count));
        PageStep step = page_step(plan, c.page, c.entry);
        EXPECT_EQ(step.next_page, c.next_page) << c.count << " p" << c.page << " e" << c.entry;
        // The errorlevel counts only when the menu ends; the 0 in the table's paging rows is not
        // checked.
        if (step.next_page == 0) {
            EXPECT_EQ(step.errorlevel, c.errorlevel) << c.count << " p" << c.page << " e" << c.entry;
        }
    }
}

TEST(TorquineHitTest, InteriorCellsPickTheirRow) {
    // Top, left, bottom, right: the interior is rows 11 to 13 and columns 36 to 42, and a hit
    // answers row - top. Any other cell answers 0.
    PageFrame frame{10, 35, 14, 43};
    struct Case {
        int row, col, entry;
    } cases[] = {
        {11, 36, 1}, {13, 42, 3}, {12, 40, 2},           // interior
        {10, 40, 0}, {14, 40, 0}, {12, 35, 0}, {12, 43, 0},  // title line, bottom and side frames
        {5, 5, 0},   {11, 44, 0}, {15, 40, 0},           // outside, shadow
    };
    // The pointer position is in pixels, 8 to a cell and x first. The offsets 7 and 3 land inside
    // the cell, so column 42 becomes 343, which must still count as 42.
    for (const Case& c : cases)
        EXPECT_EQ(page_hit(frame, static_cast<uint16_t>(c.col * 8 + 7), static_cast<uint16_t>(c.row * 8 + 3)), c.entry)
            << c.row << "," << c.col;
}

TEST(TorquineClockText, TwelveHourTimeAndDate) {
    // The hour is padded with a blank, minutes and seconds with a zero. The last argument alone
    // picks am or pm, and hour 0 is printed as 0, not turned into 12.
    EXPECT_EQ(clock_time_text(9, 5, 7, false), " 9:05:07 am");
    EXPECT_EQ(clock_time_text(12, 0, 0, true), "12:00:00 pm");
    EXPECT_EQ(clock_time_text(0, 0, 0, false), " 0:00:00 am");
    EXPECT_EQ(clock_time_text(10, 59, 9, true), "10:59:09 pm");
    EXPECT_EQ(clock_date_text(3, 7, 1994), "03/07/1994");
    EXPECT_EQ(clock_date_text(12, 31, 12345), "12/31/2345");  // the year's last four digits
}

}  // namespace
