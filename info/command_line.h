// GARNOVEL's command line as a decision: the option and its arguments,
// found from the arguments alone before anything runs.
//
// One option, then zero, one or two arguments. The option is looked up
// only among the options that take that many arguments, without regard to
// letter case; anything else (no option, three or more arguments, a name
// not in the table for that count) is the usage page.
#pragma once

#include "info/option.h"

namespace garnovel {

enum class Action {
    kUsage,   // the usage page, errorlevel 0
    kAnswer,  // run option->answer(arguments)
};

struct Plan {
    Action action = Action::kUsage;
    const InfoOption* option = nullptr;  // kAnswer only
    const char* const* arguments = nullptr;  // the option's arguments (argv + 2)
};

// argv[0] is the program name.
Plan command_line_decide(int argc, const char* const* argv);

}  // namespace garnovel
