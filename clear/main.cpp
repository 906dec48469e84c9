// fenk: clears the text screen at once or through an animated effect.
#include "clear/fenk.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
    machine_start(argc, argv);
    fenk_run(argc, argv);
}
