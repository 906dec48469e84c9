// The run of SKELDON: select the screen, decide the one operation from the
// command line, do it, and end with its result as the errorlevel. Nothing
// of the screen is saved or put back: every change stays after the run,
// the cursor's shape and visibility and the blink mode included.
#pragma once

namespace skeldon {

[[noreturn]] void run(int argc, char** argv);

}  // namespace skeldon
