/*
 * Defines the constant data behind skeldon's help pages; the header's extern declarations give
 * these constexpr objects external linkage, so the include must stay.
 */
#include "job/settings.h"

namespace skeldon {

constexpr UsageSettings kUsageSettings = {"SKELDON", PageColour::kTopLeft, true, "%c%s%c", 78,
     "  SKELDON  Ver 1.2  -  screen jobs and a counter for batch files", 1,
     {"\t\t       %s A Batch File Job Utility %s\n\n", nullptr},
     {kUsageLeavePrompt, nullptr}};
// Checked while compiling, so a title too wide for its box stops the build.
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr ChartSettings kChartSettings = {ChartVariant::kShort, "SKELDON", false, 0x7F};

constexpr HostOptions kHostOptions = {
    "skeldon",
    "Usage: skeldon OPTION [ARGUMENTS]   one operation on the screen or the COUNTER variable\n"
    "Screen colours and blinking, cursor, boxes, lines and runs of cells, the COUNTER variable;\n"
    "skeldon /c shows the colour attributes.",
};

}  // namespace skeldon
