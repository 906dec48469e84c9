// fenk: clears the text screen at once or through an animated effect.
#include "clear/fenk.h"
#include "common/host_options.h"
#include "platform/machine.h"

namespace {

constexpr HostOptions kHostOptions = {
    "fenk", "2.0",
    "Usage: fenk [+COLOUR] [OPTION]    clear the screen, in COLOUR (attribute 0-255), at once or with an effect\n"
    "       fenk /prt [+COLOUR] TOP LEFT BOTTOM RIGHT [+COLOUR]    clear a rectangle\n"
    "       fenk color | /c            show the colour attributes\n"
    "Effects: /hz /vt pull apart, /in /out scroll inward or outward, /wl /wr /wd /wu wipe.",
};

}  // namespace

int main(int argc, char** argv) {
    host_options_handle(argc, argv, kHostOptions);
    machine_start(argc, argv);
    fenk_run(argc, argv);
}
