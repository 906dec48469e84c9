// The menu's input wait: keys, the mouse, the status-row clock and
// spinner, and the screen saver after about four and a half minutes
// without input. Each pass sleeps in the machine's waiting service until
// the next clock step, when the spinner changes the screen anyway.
#include "common/mouse.h"
#include "common/query.h"
#include "common/saver.h"
#include "common/delay.h"
#include "common/key.h"
#include "common/screen.h"
#include "menu/run.h"
#include "platform/frame_path.h"

namespace torquine {

namespace {

constexpr uint8_t kSpinner[4] = {0xB3, '/', 0xC4, '\\'};
constexpr uint8_t kSpinnerAttr = 0x70;
constexpr uint8_t kClockRefreshAttr = 0x78;

// One look at the mouse: Enter when a click chose an entry of the page.
BATKIT_FRAME_PATH uint16_t menu_mouse_poll(MenuRun& run, int& idle) {
    uint16_t x = 0, y = 0;
    uint16_t buttons = mouse_state(&x, &y);
    if (x != run.last_x || y != run.last_y) {
        run.last_x = x;
        run.last_y = y;
        idle = 0;
    }
    if (buttons == 0) {
        run.buttons_used_up = false;
        return 0;
    }
    idle = 0;
    if (run.buttons_used_up) return 0;
    int entry = page_hit(run.frame, x, y);
    if (entry == 0 || entry > run.entries) return 0;
    menu_paint_entry(run, run.entry, static_cast<uint8_t>(run.plan.text_attr));
    run.entry = entry;
    menu_paint_entry(run, run.entry, static_cast<uint8_t>(run.plan.bar_attr));
    delay_us(kClockStepUs);
    return kKeyEnter;
}

void saver_start(MenuRun& run, SaverSpin& spin) {
    bool mouse = run.mouse == MouseStatus::kPresent;
    SaverStop stop;
    if (mouse) {
        stop = [&run] {
            uint16_t x = 0, y = 0;
            uint16_t buttons = mouse_state(&x, &y);
            return buttons != 0 || x != run.last_x || y != run.last_y;
        };
        mouse_hide();
    }
    saver_run(spin, false, time_of_day().minute, stop);
    if (mouse) {
        // A button that ended the saver is used up: it counts again only
        // after it has been let go.
        run.buttons_used_up = true;
        mouse_show();
    }
}

BATKIT_FRAME_PATH void clock_step(MenuRun& run) {
    menu_put_clock(kClockRefreshAttr);
    screen_put_cell(0, 39, static_cast<uint16_t>(kSpinnerAttr << 8 | ' '));
    screen_put_cell(0, 39, static_cast<uint16_t>(kSpinnerAttr << 8 | kSpinner[run.spinner_phase]));
    run.spinner_phase = static_cast<uint8_t>((run.spinner_phase + 1) & 3);
}

}  // namespace

void menu_mouse_prepare(MenuRun& run) {
    if (run.mouse == MouseStatus::kUndecided)
        run.mouse = mouse_reset() == -1 ? MouseStatus::kAbsent : MouseStatus::kPresent;
    if (run.mouse != MouseStatus::kPresent) return;
    mouse_text_pointer(0, 0xF000, 0x0F1D);
    mouse_move(312, 8);
    mouse_show();
}

BATKIT_FRAME_PATH uint16_t menu_wait_input(MenuRun& run) {
    SaverSpin spin;
    int idle = 0;
    for (;;) {
        if (uint16_t key = key_poll(); key != 0) return key;
        if (run.mouse == MouseStatus::kPresent && menu_mouse_poll(run, idle) == kKeyEnter) return kKeyEnter;
        if (idle > kIdlePassesBeforeSaver) {
            idle = 0;
            saver_start(run, spin);
        }
        // The step's wait; a key arriving in the same instant is taken by
        // the next pass's poll, as the plain poll-then-wait loop would.
        if (key_wait_steps(1, kClockStepUs) == 0) continue;
        clock_step(run);
        ++idle;
    }
}

}  // namespace torquine
