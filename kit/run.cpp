#include "run.h"

#include <cstdio>
#include <cstdlib>

#include "kit/command_line.h"
#include "kit/host/host_run.h"
#include "kit/png_command.h"
#include "kit/settings.h"

namespace kit {

void run(int argc, char** argv) {
    Plan plan = command_line_decide(argc, argv);
    switch (plan.action) {
    case Action::kHelp:
        std::fputs(kHelpText, stdout);
        std::exit(0);
    case Action::kVersion:
        std::printf("batkit %s\n", kVersion);
        std::exit(0);
    case Action::kPngHelp:
        std::fputs(kPngHelpText, stdout);
        std::exit(0);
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
    std::fprintf(stderr, "batkit: %s\nRun batkit --help for the commands.\n", plan.error.c_str());
    std::exit(2);
}

}  // namespace kit
