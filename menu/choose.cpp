// Choosing on a page: the bar keys, the hot keys and the bell.
#include "common/mouse.h"
#include "common/screen.h"
#include "menu/run.h"

namespace torquine {

namespace {

void bar_move(MenuRun& run, int to) {
    menu_paint_entry(run, run.entry, static_cast<uint8_t>(run.plan.text_attr));
    run.entry = to;
    menu_paint_entry(run, run.entry, static_cast<uint8_t>(run.plan.bar_attr));
}

int choose_end(const MenuRun& run, int result) {
    if (run.mouse == MouseStatus::kPresent) mouse_hide();
    return result;
}

}  // namespace

int menu_choose(MenuRun& run) {
    run.entry = 1;
    menu_paint_entry(run, 1, static_cast<uint8_t>(run.plan.bar_attr));
    menu_mouse_prepare(run);
    for (;;) {
        uint16_t key = menu_wait_input(run);
        switch (key) {
        case kKeyDown:
            bar_move(run, run.entry == run.entries ? 1 : run.entry + 1);
            break;
        case kKeyUp:
            bar_move(run, run.entry == 1 ? run.entries : run.entry - 1);
            break;
        case kKeyEnter:
            return choose_end(run, run.entry);
        case kKeyEsc:
        case kKeyCtrlC:
            return choose_end(run, 0);
        default:
            // With the hot keys off, F1 .. F10 are keys with no action.
            if (!run.hot_keys || !hotkey_run(run, key)) stdout_write("\a", 1);
            break;
        }
    }
}

}  // namespace torquine
