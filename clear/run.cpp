#include "run.h"

#include "command_line.h"
#include "common/cursor.h"
#include "common/screen.h"
#include "effect.h"
#include "usage.h"

namespace fenk {

namespace {

uint8_t g_clear_attr = 0x07;

// Ctrl+C during an effect: the clear is completed at once, as the effect
// would have left it.
void interrupted_clear() {
    screen_fill(g_clear_attr, ' ');
    cursor_move(0, 0);
    cursor_show();
}

bool clears(const Plan& plan) {
    return plan.action == Action::kFill || (plan.action == Action::kOption && plan.option->clears);
}

}  // namespace

void run(int argc, char** argv) {
    screen_select();
    cursor_hide();
    uint8_t screen_attr = screen_attr_at(0, 0);
    Plan plan = command_line_decide(argc, argv, screen_attr);
    if (clears(plan)) {
        g_clear_attr = plan.attr;
        machine_on_interrupt(interrupted_clear);
    }
    switch (plan.action) {
        case Action::kUsage: usage_show(plan.attr);
        case Action::kIncorrect: usage_incorrect(plan.attr);
        case Action::kFill: screen_fill(plan.attr, ' '); break;
        case Action::kOption: plan.option->run(plan.attr); break;
        case Action::kPartial: effect_clear_rect(plan.rect.top, plan.rect.left, plan.rect.bottom, plan.rect.right, plan.attr); break;
    }
    // After "/prt" the cursor stays where the run found it.
    if (plan.action != Action::kPartial) cursor_move(0, 0);
    cursor_show();
    machine_exit(0);
}

}  // namespace fenk
