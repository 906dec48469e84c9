// pellivan: a message that scrolls along a row, a column, the screen edges
// or as a rolling bar until a key is pressed.
#include "platform/machine.h"
#include "programs/entries.h"
#include "scroll/run.h"
#include "scroll/settings.h"

void pellivan::start(int argc, char** argv) {
    argc = host_options_handle(argc, argv, pellivan::kHostOptions);
    machine_start(argc, argv);
    pellivan::run(argc, argv);
}
