// The run of GARNOVEL: one question, its answer as the exit status.
#pragma once

namespace garnovel {

// Answers the option of the command line, or shows the usage page; never
// returns. Nothing is drawn except the usage page.
[[noreturn]] void run(int argc, char** argv);

}  // namespace garnovel
