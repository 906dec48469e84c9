// fenk's command-line decision on arbitrary argument lists. The input is
// split at zero bytes into arguments (at most 9, like the forms that matter
// and a few more); nothing is drawn, only the decision is checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_arguments.h"
#include "clear/command_line.h"

using namespace fenk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzCommandLine line = fuzz_command_line("fenk", data, size, 10);

    Plan d = command_line_decide(line.argc(), line.argv.data(), 0x1E);
    switch (d.action) {
        case Action::kOption:
            if (!d.option || !d.option->run) std::abort();
            break;
        case Action::kPartial:
            // The rectangle must lie on the screen and hold more than one row and column.
            if (d.rect.top >= d.rect.bottom || d.rect.bottom > 24) std::abort();
            if (d.rect.left >= d.rect.right || d.rect.right > 79) std::abort();
            break;
        case Action::kUsage:
            if (line.argc() != 1) std::abort();
            break;
        case Action::kFill:
        case Action::kIncorrect: break;
    }
    return 0;
}
