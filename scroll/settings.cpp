/*
 * Supplies the constant texts and choices that the common usage page, colour chart and host option
 * code work from.
 */
#include "scroll/settings.h"

namespace pellivan {

// A constexpr object is private to its source file unless declared extern first, so the header
// must stay included for other files to reach it.
constexpr UsageSettings kUsageSettings = {"PELLIVAN", PageColour::kGray, false, "  %c%s%c\n", 74,
     " PELLIVAN Ver 2.0  -  messages that run along the screen", 1,
     {"\t\t    %s Scrolling Screen Message Utility %s\n\n", nullptr},
     {"\t\t\t %s Press Any Key to Exit %s\n", nullptr}};
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr ChartSettings kChartSettings = {ChartVariant::kStandard, "PELLIVAN", false, 0x7F};

constexpr HostOptions kHostOptions = {
    "pellivan",
    "Usage: pellivan [+COLOUR] OPTION [+COLOUR] [SPEED] [L|R|A] [ROW|COLUMN] \"MESSAGE\"\n"
    "Scrolls MESSAGE until a key is pressed; SPEED 0-30, direction left, right or alternate.\n"
    "Options: /row [ROW], /col [COLUMN], /tb, /lr, /peri, /roll, /pauz (no message), /c colour chart.",
};

}  // namespace pellivan
