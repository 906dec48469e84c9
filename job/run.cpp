/*
 * Carries a call from its arguments to its exit status. run selects the screen, has
 * command_line_decide make a Plan, and passes it to plan_execute, which uses the action as an
 * index into kExecutors. Each executor does the work and returns the errorlevel, except the usage
 * page and the chart, which do not return.
 */
#include "job/run.h"

#include "common/screen.h"
#include "job/counter.h"
#include "job/print_screen.h"
#include "job/usage.h"
#include "job/whole_screen.h"

namespace skeldon {

namespace {

constexpr uint8_t kCursorHideBit = 0x20;

// The attribute controller's mode: bit 7 of an attribute blinks or
// brightens the background. The setting outlives the program.
void blink_switch(BlinkSwitch blink) {
    // kKeep makes no call, so the mode already in force stays.
    if (blink != BlinkSwitch::kKeep) video_set_blink(blink == BlinkSwitch::kBlink);
}

// Starts from the shape in force, so the scan lines survive and a second call undoes the first:
// start 0x0B becomes 0x2B and then 0x0B again.
int cursor_toggle() {
    CursorState cursor = bios_cursor();
    bios_cursor_set_shape(static_cast<uint8_t>(cursor.start ^ kCursorHideBit), cursor.end);
    return 0;
}

using Execute = int (*)(const Plan&);

// One entry per Action, in its order: what the plan does and its errorlevel.
constexpr Execute kExecutors[] = {
    [](const Plan&) -> int { usage_show(); },
    [](const Plan&) -> int { usage_chart_show(); },
    [](const Plan&) { print_screen(); return 0; },
    [](const Plan&) { return cursor_toggle(); },
    [](const Plan& p) { bios_cursor_set_position(p.row, p.col); return 0; },
    [](const Plan& p) { bios_cursor_set_shape(p.start, p.end); return 0; },
    [](const Plan& p) { blink_switch(p.blink); return whole_screen_xor(p.mask); },
    [](const Plan& p) { return whole_screen_colour(p.attr); },
    [](const Plan& p) { return p.tile ? whole_screen_tile(p.text, p.attr) : whole_screen_fill(p.character, p.attr); },
    [](const Plan& p) { return counter_set(p.text); },
    [](const Plan& p) { return counter_step(p.step); },
    [](const Plan&) { return counter_remove(); },
    [](const Plan& p) { blink_switch(p.blink); return cell_run_apply(p.run, p.effect, p.mask); },
    [](const Plan& p) { box_draw(p.box); return 8; },
    [](const Plan& p) { box_fill(p.box); return static_cast<int>(p.box.code); },
    [](const Plan& p) { return p.status; },
};
// Compares only the number of entries, relying on kRefused being last; two swapped entries would
// still compile.
static_assert(sizeof kExecutors / sizeof kExecutors[0] == static_cast<int>(Action::kRefused) + 1);

}  // namespace

int plan_execute(const Plan& plan) { return kExecutors[static_cast<int>(plan.action)](plan); }

void run(int argc, char** argv) {
    screen_select();
    // Reads the top-left attribute after the selection and before any operation can change that
    // cell.
    Plan plan = command_line_decide(argc, argv, screen_attr_at(0, 0));
    machine_exit(plan_execute(plan) & 0xFF);
}

}  // namespace skeldon
