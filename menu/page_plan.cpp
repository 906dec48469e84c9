// The page plan, the More/Back steps between pages and the pointer hit
// test. Sixteen selections to a page throughout, so every menu of 1 to 48
// selections has a page for each entry it shows.
#include <algorithm>

#include "menu/page_plan.h"

namespace torquine {

PagePlan page_plan_make(const std::string& title, const std::vector<std::string>& selections) {
    PagePlan plan;
    int total = static_cast<int>(selections.size());
    // Rounds up: 33 selections give 48 / 16 = 3 pages. An empty list still gets one page.
    plan.count = std::clamp((total + kSelectionsPerPage - 1) / kSelectionsPerPage, 1, kMaxPages);
    int longest = static_cast<int>(title.size());
    for (int p = 0; p < plan.count; ++p) {
        MenuPage& page = plan.pages[p];
        page.first = p * kSelectionsPerPage + 1;
        page.last = std::min(total, (p + 1) * kSelectionsPerPage);
        page.back = p > 0;
        page.more = p + 1 < plan.count;
        page.first_row = page.back ? 2 : 1;
        // A middle page has 16 selections plus "Back" and "More", 18 entries in all.
        page.entries = page.last - page.first + 1 + (page.back ? 1 : 0) + (page.more ? 1 : 0);
        page.rows = page.entries + 1;
        for (int s = page.first; s <= page.last; ++s)
            longest = std::max(longest, static_cast<int>(selections[static_cast<std::size_t>(s - 1)].size()));
        page.width = longest + 3;
        // "More" and "Back" with their marks are 8 characters long; with the usual 3 added that
        // makes 11.
        if (plan.count > 1) page.width = std::max(page.width, kMinPagedWidth);
    }
    return plan;
}

PageFrame page_frame(const MenuPage& page) {
    PageFrame frame;
    frame.top = (24 - page.rows) >> 1;
    frame.left = (79 - page.width) >> 1;
    frame.bottom = frame.top + page.rows;
    frame.right = frame.left + page.width;
    return frame;
}

// Width 78 gives left 0 and right 78 and still fits; width 79 ends at 79 and does not. The longest
// text that fits is therefore 75 characters.
bool page_fits(const MenuPage& page) { return page_frame(page).right <= 78; }

PageStep page_step(const PagePlan& plan, int page, int entry) {
    const MenuPage& shown = plan.pages[page - 1];
    // Esc must be tested first: on page 2 the last line would turn entry 0 into 17 + 0 - 2 = 15.
    if (entry == 0) return {0, 0};
    if (shown.back && entry == 1) return {page - 1, 0};
    if (shown.more && entry == shown.entries) return {page + 1, 0};
    // Entry 2 on page 2 gives 17 + 2 - 2 = 17.
    return {0, shown.first + entry - shown.first_row};
}

int page_hit(const PageFrame& frame, uint16_t x, uint16_t y) {
    // Read as signed, a position above 0x7FFF turns negative and so counts as outside.
    int col = static_cast<int16_t>(x) >> 3;
    int row = static_cast<int16_t>(y) >> 3;
    if (row > frame.top && row < frame.bottom && col > frame.left && col < frame.right) return row - frame.top;
    return 0;
}

}  // namespace torquine
