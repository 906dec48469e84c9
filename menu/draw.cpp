// Drawing a menu page: backdrop, status row, window, title, entries.
#include "common/query.h"
#include "common/cursor.h"
#include "common/screen.h"
#include "menu/run.h"
#include "platform/frame_path.h"

namespace torquine {

namespace {

constexpr uint16_t kStatusRowCell = 0x7820;  // blanks, dark grey on light grey
// Colour of the clock when a page is first drawn; clock_step later repaints the same cells in
// 0x78.
constexpr uint8_t kClockAttr = 0x70;
constexpr char kMore[] = "\xAF More \xAE";
constexpr char kBack[] = "\xAF Back \xAE";

// Can strike after page 1 was shown, since later pages may be wider. Exits with errorlevel 0, the
// same as Esc.
[[noreturn]] void page_too_wide(const MenuRun& run) {
    screen_fill(run.saved_attr, ' ');
    console_printf("Menu Width Exceeds Screen Size!\n");
    console_printf("Modify Width of Selection Text.\n");
    cursor_show();
    machine_exit(0);
}

void backdrop_draw(const Plan& plan) {
    if (plan.backdrop_is_text)
        screen_fill_text(plan.backdrop_text.c_str(), static_cast<uint8_t>(plan.screen_attr),
                         static_cast<int>(plan.backdrop_text.size()));
    else
        screen_fill(static_cast<uint8_t>(plan.screen_attr), plan.backdrop_char);
}

}  // namespace

// Both counts equal the fixed text lengths, 11 and 10, so each repaint fully covers the previous
// one.
BATKIT_FRAME_PATH void menu_put_clock(uint8_t attr) {
    const TimeOfDay& time = query_time();
    CalendarDate date = query_date();
    std::string time_text = clock_time_text(time.hour, time.minute, time.second, time.afternoon != 0);
    std::string date_text = clock_date_text(date.month, date.day, date.year);
    screen_put_count(0, 60, 11, time_text.c_str(), attr);
    screen_put_count(0, 10, 10, date_text.c_str(), attr);
}

// Must run before menu_write_entries and menu_paint_entry, which draw into the run.window set
// here; run.frame also serves the mouse hit test.
void menu_draw_page(MenuRun& run) {
    const MenuPage& page = run.pages.pages[run.page - 1];
    run.frame = page_frame(page);
    if (!page_fits(page)) page_too_wide(run);
    backdrop_draw(run.plan);
    screen_fill_row(0, kStatusRowCell);
    menu_put_clock(kClockAttr);
    uint8_t window_attr = static_cast<uint8_t>(run.plan.window_attr);
    run.window = WindowFrame{static_cast<int16_t>(run.frame.top), static_cast<int16_t>(run.frame.left),
                             static_cast<int16_t>(run.frame.bottom), static_cast<int16_t>(run.frame.right), 3,
                             window_attr};
    window_draw(run.window);
    int title_length = static_cast<int>(run.plan.title.size());
    // Centres the title on the top frame line: width 20 and a 9-character title give (11 >> 1) + 1
    // = column 6, leaving five columns free on either side.
    window_put_count(run.window, 0, ((page.width - title_length) >> 1) + 1, run.plan.title.c_str(), window_attr,
                     title_length);
}

void menu_write_entries(MenuRun& run) {
    const MenuPage& page = run.pages.pages[run.page - 1];
    uint8_t text_attr = static_cast<uint8_t>(run.plan.text_attr);
    // Selection numbers are 1-based: on page 2, selection 17 is element 16 and lands on row 2,
    // below "Back".
    for (int s = page.first; s <= page.last; ++s)
        window_put_text(run.window, page.first_row + s - page.first, 2,
                        run.plan.selections[static_cast<std::size_t>(s - 1)].c_str(), text_attr);
    if (page.back) window_put_text(run.window, 1, 2, kBack, text_attr);
    // "More" takes the last row: with 48 selections, page 2 has 16 + 2 = 18 entries, so row 18.
    if (page.more) window_put_text(run.window, page.entries, 2, kMore, text_attr);
    // menu_choose wraps the bar at this count, and clicks on rows beyond it are ignored.
    run.entries = page.entries;
}

// Leaves run.entry alone, so a caller moving the bar repaints the old entry in text_attr before
// painting the new one.
void menu_paint_entry(const MenuRun& run, int entry, uint8_t attr) {
    const MenuPage& page = run.pages.pages[run.page - 1];
    window_paint(run.window, entry, 1, page.width - 1, attr);
}

}  // namespace torquine
