// torquine: a popup menu whose choice is the errorlevel.
#include "menu/run.h"
#include "menu/settings.h"
#include "platform/machine.h"
#include "programs/entries.h"

void torquine::start(int argc, char** argv) {
    argc = host_options_handle(argc, argv, torquine::kHostOptions);
    machine_start(argc, argv);
    torquine::run(argc, argv);
}
