// GARNOVEL does not select the text screen or hide the cursor: an answer
// leaves the screen exactly as it was, so that scripts can ask in loops.
#include "info/run.h"

#include "info/command_line.h"
#include "info/usage.h"
#include "platform/machine.h"

namespace garnovel {

void run(int argc, char** argv) {
    Plan plan = command_line_decide(argc, argv);
    if (plan.action == Action::kUsage) usage_show();
    machine_exit(plan.option->answer(plan.arguments));
}

}  // namespace garnovel
