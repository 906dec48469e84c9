// PELLIVAN: a message that scrolls along a row, a column, the screen edges
// or as a rolling bar until a key is pressed. Exit status 0 on every path.
#include "command_line.h"
#include "common/help.h"
#include "common/host_options.h"
#include "common/screen.h"
#include "display.h"
#include "usage.h"

namespace {

constexpr HostOptions kHostOptions = {
    "pellivan", "2.0",
    "Usage: pellivan [+COLOUR] OPTION [+COLOUR] [SPEED] [L|R|A] [ROW|COLUMN] \"MESSAGE\"\n"
    "Scrolls MESSAGE until a key is pressed; SPEED 0-30, direction left, right or alternate.\n"
    "Options: /row [ROW], /col [COLUMN], /tb, /lr, /peri, /roll, /pauz (no message), /c colour chart.",
};

}  // namespace

int main(int argc, char** argv) {
    host_options_handle(argc, argv, kHostOptions);
    machine_start(argc, argv);
    screen_select();
    cursor_hide();
    ScrollPlan plan = command_line_parse(argc, argv);
    switch (plan.action) {
        case PlanAction::kUsage: usage_show();
        case PlanAction::kChart: show_color_chart(Program::kPellivan, 0x07);
        case PlanAction::kIncorrect: usage_incorrect();
        case PlanAction::kNothing: break;
        case PlanAction::kShow: display_run(plan); break;
    }
    cursor_show();
    machine_exit(0);
}
