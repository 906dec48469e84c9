#include "platform/machine.h"

int main(int argc, char** argv) {
    machine_start(argc, argv);
    machine_exit(0);
}
