// garnovel's dispatcher on arbitrary argument lists: the input is split at
// zero bytes into arguments (at most 5, one more than any option takes).
// Nothing runs; the decision and the drive argument rule are checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <strings.h>

#include "fuzz/fuzz_arguments.h"
#include "info/command_line.h"
#include "info/option.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzCommandLine line = fuzz_command_line("garnovel", data, size, 6);
    garnovel::Plan plan = garnovel::command_line_decide(line.argc(), line.argv.data());
    if (plan.action == garnovel::Action::kAnswer) {
        // The option takes exactly the arguments given, and its name is the one typed.
        if (!plan.option || !plan.option->answer) std::abort();
        if (plan.option->argument_count != line.argc() - 2) std::abort();
        if (strcasecmp(plan.option->name, line.argv[1]) != 0) std::abort();
        if (plan.arguments != line.argv.data() + 2) std::abort();
    } else if (line.argc() >= 2 && line.argc() <= 4) {
        // The usage page only when no option of that count has the name.
        for (const garnovel::InfoOption& option : garnovel::info_options())
            if (option.argument_count == line.argc() - 2 && strcasecmp(option.name, line.argv[1]) == 0) std::abort();
    }
    for (int i = 1; i < line.argc(); ++i) {
        int drive = garnovel::drive_argument(line.argv[i]);
        if (drive < 0 || drive > 26) std::abort();
    }
    return 0;
}
