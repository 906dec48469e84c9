// One run of murlo: select the screen, decide from the command line, page
// through the file until Escape, and leave a cleared screen in the colour
// the run found at the top-left cell. Exit status 0 on every path.
#pragma once

namespace murlo {

[[noreturn]] void run(int argc, char** argv);

}  // namespace murlo
