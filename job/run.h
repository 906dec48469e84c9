// The run of SKELDON: select the screen, decide the one operation from the
// command line, do it, and end with its result as the errorlevel. Nothing
// of the screen is saved or put back: every change stays after the run,
// the cursor's shape and visibility and the blink mode included.
#pragma once

#include "job/command_line.h"

namespace skeldon {

[[noreturn]] void run(int argc, char** argv);

// Does what the plan says and answers the errorlevel (its low 8 bits are
// the exit status). The usage page and the chart end the program instead.
int plan_execute(const Plan& plan);

}  // namespace skeldon
