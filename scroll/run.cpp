/*
 * Hides the cursor before the plan is decided, then hands control to the display, the chart or a
 * usage screen.
 */
#include "run.h"

#include "command_line.h"
#include "common/cursor.h"
#include "common/screen.h"
#include "display.h"
#include "settings.h"
#include "usage.h"

namespace pellivan {

void run(int argc, char** argv) {
    screen_select();
    cursor_hide();
    Plan plan = command_line_decide(argc, argv);
    switch (plan.action) {
        // The two usage calls are declared noreturn, so they need no break.
        case Action::kUsage: usage_show();
        case Action::kChart: show_color_chart(kChartSettings, 0x07);
        case Action::kIncorrect: usage_incorrect();
        case Action::kNothing: break;
        case Action::kShow: display_run(plan); break;
    }
    cursor_show();
    machine_exit(0);
}

}  // namespace pellivan
