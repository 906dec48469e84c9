#include "info/settings.h"

namespace garnovel {

constexpr UsageSettings kUsageSettings = {"GARNOVEL", PageColour::kGrayWholeMode, true, "%c%s%c", 78,
     "  GARNOVEL Ver 1.2  -  answers questions about the system to batch files", 1,
     {"\t\t    %s A Batch File Information Utility %s\n\n", nullptr},
     {kUsageLeavePrompt, nullptr}};
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr HostOptions kHostOptions = {
    "garnovel",
    "Usage: garnovel OPTION [ARGUMENT...]    one question, answered as the exit status\n"
    "  no argument:   /day /wkd /mo /yr /hr /min /dos /drv /rod /dsp /vmd /vpg /col /row\n"
    "                 /brk /ver /scrl /nmbl /cpsl /rtd /pth (DIR) /esiz /fenv\n"
    "  one argument:  /drx DRIVE  /ddx DIR  /dfx FILE  /tfr FILE  /tfa FILE  /fdb DRIVE (INFO)\n"
    "                 /nenv TEXT  /npth TEXT  /fsiz FILE (INFO)\n"
    "  two arguments: /idv DRIVE LABEL  /fdc FILE1 FILE2  /room DRIVE FILE\n"
    "DIR and INFO reach the shell through batkit.sh (. batkit.sh; garnovel /pth; echo \"$DIR\").",
};

}  // namespace garnovel
