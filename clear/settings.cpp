/*
 * Holds the fixed texts and settings for the usage page, the colour chart and the host options,
 * all built at compile time.
 */
#include "clear/settings.h"

namespace fenk {

constexpr UsageSettings kUsageSettings = {"FENK", PageColour::kGiven, false, "  %c%s%c\n", 74,
     "   FENK Ver 2.0  -  clears the screen at once or with an effect", 1,
     {"\t\t\t%s Screen Clearing Utility %s\n\n", nullptr},
     {kUsageLeavePrompt, nullptr}};
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr ChartSettings kChartSettings = {ChartVariant::kTwoLine, "FENK", false, 0x7F};

// main hands this over before machine_start. The text repeats the names in kOptions and the forms
// command_line_decide accepts, so change them together.
constexpr HostOptions kHostOptions = {
    "fenk",
    "Usage: fenk [+COLOUR] [OPTION]    clear the screen, in COLOUR (attribute 0-255), at once or with an effect\n"
    "       fenk /prt [+COLOUR] TOP LEFT BOTTOM RIGHT [+COLOUR]    clear a rectangle\n"
    "       fenk color | /c            show the colour attributes\n"
    "Effects: /hz /vt pull apart, /in /out scroll inward or outward, /wl /wr /wd /wu wipe.",
};

}  // namespace fenk
