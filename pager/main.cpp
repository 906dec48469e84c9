// murlo: pages through a text file, 22 lines at a time, with sounds.
#include "pager/run.h"
#include "pager/settings.h"
#include "platform/machine.h"
#include "programs/entries.h"

void murlo::start(int argc, char** argv) {
    argc = host_options_handle(argc, argv, murlo::kHostOptions);
    machine_start(argc, argv);
    murlo::run(argc, argv);
}
