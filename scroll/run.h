// One run of PELLIVAN: select the screen, hide the cursor, act on the plan
// of the command line, show the cursor and end with status 0 on every path.
#pragma once

namespace pellivan {

[[noreturn]] void run(int argc, char** argv);

}  // namespace pellivan
