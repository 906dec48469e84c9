// One run of FENK: select the screen, decide from the command line, clear,
// put the cursor home and end with status 0 on every path.
#pragma once

namespace fenk {

[[noreturn]] void run(int argc, char** argv);

}  // namespace fenk
