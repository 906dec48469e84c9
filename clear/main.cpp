// fenk: clears the text screen at once or through an animated effect.
#include "clear/run.h"
#include "clear/settings.h"
#include "platform/machine.h"
#include "programs/entries.h"

void fenk::start(int argc, char** argv) {
    argc = host_options_handle(argc, argv, fenk::kHostOptions);
    machine_start(argc, argv);
    fenk::run(argc, argv);
}
