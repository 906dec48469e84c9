// garnovel: answers one question about the system through the exit status
// and, for texts, the variables DIR and INFO.
#include "info/run.h"
#include "info/settings.h"
#include "platform/machine.h"
#include "programs/entries.h"

void garnovel::start(int argc, char** argv) {
    argc = host_options_handle(argc, argv, garnovel::kHostOptions);
    machine_start_quiet(argc, argv);
    garnovel::run(argc, argv);
}
