// velk: popup message, yes/no question, input field or information page.
#include "common/host_options.h"
#include "message/run.h"
#include "platform/machine.h"

namespace {

constexpr HostOptions kHostOptions = {
    "velk", "2.00",
    "Usage: velk [OPTION] [MESSAGE...]                    a message window on the default backdrop\n"
    "       velk SCREEN-ASCII [OPTION] [MESSAGE...]       backdrop character (0-255) or text\n"
    "       velk +WINDOW WNDTXT SCREEN SCREEN-ASCII [OPTION] [MESSAGE...]\n"
    "       velk FILE[@LABEL]                             arguments from a file\n"
    "Options: /ask /task /sask (yes/no), /npt (INPUT), /erl (number), /td /dsk /env /mem /eqp.\n"
    "         velk /h shows the help pages, velk /c the colour attributes.",
};

}  // namespace

int main(int argc, char** argv) {
    host_options_handle(argc, argv, kHostOptions);
    machine_start(argc, argv);
    velk_main(argc, argv);
}
