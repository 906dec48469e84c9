#include "pager/settings.h"

namespace murlo {

constexpr UsageSettings kUsageSettings = {"MURLO", PageColour::kGiven, false, "  %c%s%c\n", 73,
     "  MURLO Ver 1.2  -  shows text files a page at a time", 1,
     {"\t\t      %s A Text File Display Utility %s\n\n", nullptr},
     {kUsageLeavePrompt, nullptr}};
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr ChartSettings kChartSettings = {ChartVariant::kStandard, "MURLO", false, 0x7F};

constexpr HostOptions kHostOptions = {
    "murlo",
    "Usage: murlo [COLOUR] FILE   shows a text file 22 lines at a time, in COLOUR (attribute 1-255)\n"
    "       murlo color | /c      shows the colour attributes\n"
    "Arrows scroll, PgUp/PgDn/Space turn pages, Home/End jump, Ctrl+S sound on/off, Esc leaves.",
};

}  // namespace murlo
