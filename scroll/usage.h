// PELLIVAN's usage page and its incorrect-use screen.
#pragma once

namespace pellivan {

// Writes the body lines of the usage page (one page) to the console.
void usage_body(int page);

// Shows the usage page; ends the program with status 0.
[[noreturn]] void usage_show();

// Tells the user the command line was not understood: Enter shows the
// usage page, any other key ends the program with status 0.
[[noreturn]] void usage_incorrect();

}  // namespace pellivan
