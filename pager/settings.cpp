/*
 * Holds murlo's fixed texts and choices for the usage page, the colour chart and the host help,
 * all as compile-time data.
 */
#include "pager/settings.h"

namespace murlo {

constexpr UsageSettings kUsageSettings = {"MURLO", PageColour::kGiven, false, "  %c%s%c\n", 73,
     "  MURLO Ver 1.2  -  shows text files a page at a time", 1,
     {"\t\t      %s A Text File Display Utility %s\n\n", nullptr},
     {kUsageLeavePrompt, nullptr}};
// A title too wide for its box stops the build here.
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr ChartSettings kChartSettings = {ChartVariant::kStandard, "MURLO", false, 0x7F};

constexpr HostOptions kHostOptions = {
    "murlo",
    "Usage: murlo FILE   shows a text file 22 lines at a time\n"
    "Arrows scroll, PgUp/PgDn turn pages, Home/End jump, Esc leaves.",
};

}  // namespace murlo
