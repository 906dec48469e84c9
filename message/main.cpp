#include "message/run.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
    machine_start(argc, argv);
    velk_main(argc, argv);
}
