// velk: popup message, yes/no question, input field or information page.
#include "message/run.h"
#include "message/settings.h"
#include "platform/machine.h"
#include "programs/entries.h"

void velk::start(int argc, char** argv) {
    argc = host_options_handle(argc, argv, velk::kHostOptions);
    machine_start(argc, argv);
    velk::run(argc, argv);
}
