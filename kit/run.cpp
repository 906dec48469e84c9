/*
 * Turns the command line into one Plan, carries out its action and ends the process with that
 * action's status. Control never goes back to the caller; a usage error leaves the switch for the
 * message at the end.
 */
#include "run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/command_line.h"
#include "kit/host/host_run.h"
#include "kit/png_command.h"
#include "kit/settings.h"
#include "platform/host/message_text.h"
#include "platform/host/standard_streams.h"

namespace kit {
namespace {

// Help and version: status 1 when they cannot be written, as for any
// output of batkit's that is lost.
[[noreturn]] void answer(const std::string& text) { std::exit(standard_output_write("batkit", text) ? 0 : 1); }

}  // namespace

void run(int argc, char** argv) {
    standard_streams_reserve();
    Plan plan = command_line_decide(argc, argv);
    switch (plan.action) {
    // answer() exits and is marked noreturn, so these cases need no break and cannot run on into
    // the next.
    case Action::kHelp:
        answer(kHelpText);
    case Action::kVersion:
        answer(std::string("batkit ") + kVersion + "\n");
    case Action::kPngHelp:
        answer(kPngHelpText);
    case Action::kPng:
        std::exit(png_command_run(plan.png));
    case Action::kHostHelp:
        std::fputs(kHostHelpText, stdout);
        std::exit(0);
    case Action::kHost:
        std::exit(host_run(plan.host));
    case Action::kUsageError:
        break;
    }
    std::fprintf(stderr, "batkit: %s\nRun batkit --help for the commands.\n", message_safe(plan.error).c_str());
    std::exit(2);
}

}  // namespace kit
