// One run of FENK: select the screen, decide from the command line, clear,
// put the cursor home and end with status 0 on every path.
#pragma once

[[noreturn]] void fenk_run(int argc, char** argv);
