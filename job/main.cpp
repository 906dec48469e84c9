// skeldon: one screen job, cursor change or counter step per call.
#include "job/run.h"
#include "job/settings.h"
#include "platform/machine.h"
#include "programs/entries.h"

void skeldon::start(int argc, char** argv) {
    argc = host_options_handle(argc, argv, skeldon::kHostOptions);
    machine_start(argc, argv);
    skeldon::run(argc, argv);
}
