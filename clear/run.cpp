#include "run.h"

#include "command_line.h"
#include "common/screen.h"
#include "effect.h"
#include "usage.h"

namespace fenk {

void run(int argc, char** argv) {
    screen_select();
    cursor_hide();
    uint8_t screen_attr = screen_attr_at(0, 0);
    Plan plan = command_line_decide(argc, argv, screen_attr);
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
