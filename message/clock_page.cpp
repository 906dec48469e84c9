// The running clock of "/td": the time and date lines of the window are
// rewritten whenever the time text changes, a spinner turns in the window's
// top-left interior, and the saver starts after 2550 steps (about 283 s).
#include <string>

#include "common/delay.h"
#include "common/key.h"
#include "common/query.h"
#include "common/saver.h"
#include "common/screen.h"
#include "common/spinner.h"
#include "common/text.h"
#include "message/run.h"

namespace velk {

namespace {
constexpr uint32_t kSpinStepUs = 0x0001B209;  // 111 113 us per step
constexpr int kStepsBeforeSaver = 2550;
constexpr int kTimeTextLength = 10;

struct ClockTexts {
    std::string time, date;
};

ClockTexts clock_read() {
    const TimeOfDay& time = query_time();
    CalendarDate date = query_date();
    return {info_time_text(time.hour, time.minute, time.second, time.afternoon != 0),
            info_date_text(date.month, date.day, date.year)};
}
}  // namespace

int clock_page_wait(const MessageRun& run) {
    uint8_t attr = static_cast<uint8_t>(run.plan.text_attr);
    uint16_t cell_attr = static_cast<uint16_t>(attr << 8);
    int column = layout_center_column(run.width, kTimeTextLength);
    uint8_t spin_row = static_cast<uint8_t>(run.window.top + 1);
    uint8_t spin_col = static_cast<uint8_t>(run.window.left + 2);
    SaverSpin spin;
    int idle = 0;
    int phase = 0;
    ClockTexts now = clock_read();
    std::string shown = now.time;
    for (;;) {
        if (key_poll() != 0) break;
        if (!text_same_ignoring_case(now.time.c_str(), shown.c_str())) {
            window_put_text(run.window, 1, column, now.time.c_str(), attr);
            window_put_text(run.window, 2, column, now.date.c_str(), attr);
            shown = now.time;
        }
        screen_put_cell(spin_row, spin_col, cell_attr | ' ');
        screen_put_cell(spin_row, spin_col, cell_attr | spinner_char(phase));
        phase = spinner_next(phase);
        delay_us(kSpinStepUs);
        now = clock_read();
        if (++idle > kStepsBeforeSaver) {
            idle = 0;
            saver_run(spin, false, idle_seed_minute());
        }
    }
    const TimeOfDay& last = time_of_day();
    return result_from_hour(last.hour, last.afternoon != 0);
}

}  // namespace velk
