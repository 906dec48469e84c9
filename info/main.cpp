// garnovel: answers one question about the system through the exit status
// and, for texts, the variables DIR and INFO.
#include "common/host_options.h"
#include "info/run.h"
#include "platform/machine.h"

namespace garnovel {

constexpr HostOptions kHostOptions = {
    "garnovel", "1.2",
    "Usage: garnovel OPTION [ARGUMENT...]    one question, answered as the exit status\n"
    "  no argument:   /day /wkd /mo /yr /hr /min /dos /drv /rod /dsp /vmd /vpg /col /row\n"
    "                 /brk /ver /scrl /nmbl /cpsl /rtd /pth (DIR) /esiz /fenv\n"
    "  one argument:  /drx DRIVE  /ddx DIR  /dfx FILE  /tfr FILE  /tfa FILE  /fdb DRIVE (INFO)\n"
    "                 /nenv TEXT  /npth TEXT  /fsiz FILE (INFO)\n"
    "  two arguments: /idv DRIVE LABEL  /fdc FILE1 FILE2  /room DRIVE FILE\n"
    "DIR and INFO reach the shell through batkit.sh (. batkit.sh; garnovel /pth; echo \"$DIR\").",
};

}  // namespace garnovel

int main(int argc, char** argv) {
    host_options_handle(argc, argv, garnovel::kHostOptions);
    machine_start(argc, argv);
    garnovel::run(argc, argv);
}
