// Fuzzes PELLIVAN's command line: the input is split at NUL bytes into
// arguments, parsed into a plan, and the plan is checked to stay on the
// screen (row 0-24, column 0-79) with a step wait the speed rule allows.
// Motion for a few frames is run too, so positions are checked in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_arguments.h"
#include "scroll/command_line.h"
#include "scroll/motion.h"

using namespace pellivan;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void plan_check(const Plan& plan) {
    if (plan.action != Action::kShow) return;
    check(plan.line >= 0 && plan.line <= (plan.mode == ScrollMode::kCol ? 79 : 24));
    check(plan.step_wait_us >= 33024 && plan.step_wait_us <= 31 * 33024 && plan.step_wait_us % 33024 == 0);
    int length = static_cast<int>(plan.message.size());
    if (length == 0) return;
    Motion m = motion_start(plan.mode, plan.direction, length);
    for (int frame = 0; frame < 200; ++frame) {
        check(m.first >= 0 && m.first <= length && m.second >= 0 && m.second <= length);
        check(m.row >= 0 && m.row <= 24);
        motion_advance(&m, plan.mode, plan.direction, length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzCommandLine line = fuzz_command_line("pellivan", data, size);
    plan_check(command_line_decide(line.argc(), line.argv.data()));
    return 0;
}
