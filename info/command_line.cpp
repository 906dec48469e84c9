// The dispatcher: the argument count picks the list of options, the first
// name in it that equals the option (any letter case) answers.
#include "info/command_line.h"

#include <strings.h>

namespace garnovel {

Plan command_line_decide(int argc, const char* const* argv) {
    Plan plan;
    if (argc < 2 || argc > 4) return plan;
    int count = argc - 2;
    for (const InfoOption& option : info_options()) {
        if (option.argument_count != count || strcasecmp(option.name, argv[1]) != 0) continue;
        plan.action = Action::kAnswer;
        plan.option = &option;
        plan.arguments = argv + 2;
        return plan;
    }
    return plan;
}

}  // namespace garnovel
