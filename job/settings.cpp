#include "job/settings.h"

namespace skeldon {

constexpr UsageSettings kUsageSettings = {"SKELDON", PageColour::kTopLeft, true, "%c%s%c", 78,
     "  SKELDON  Ver 1.2  -  screen jobs and a counter for batch files", 1,
     {"\t\t       %s A Batch File Job Utility %s\n\n", nullptr},
     {kUsageLeavePrompt, nullptr}};
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr ChartSettings kChartSettings = {ChartVariant::kShort, "SKELDON", false, 0x7F};

constexpr HostOptions kHostOptions = {
    "skeldon",
    "Usage: skeldon OPTION [ARGUMENTS]   one operation on the screen or the COUNTER variable\n"
    "Whole screen: /blink /bbrt /brgt /nvrt, /colr COLOUR, /vstr [COLOUR] TEXT|CODE, /prtsc\n"
    "Runs of cells: /sblink /sbbrt /sbrgt /snvrt /scolr /schr /line [+COLOUR] [H|V] ROW COL [COUNT] [CHAR]\n"
    "Boxes: /sbox [+COLOUR] [S|D|SD|DS] TOP LEFT BOTTOM RIGHT, /chbx [+COLOUR] CODE TOP LEFT BOTTOM RIGHT\n"
    "Cursor: /crsr, /mvcur ROW COL, /cursz START END\n"
    "Counter (COUNTER, through batkit.sh): /cntr [VALUE], /inc, /dec, /dcntr\n"
    "skeldon /c shows the colour attributes.",
};

}  // namespace skeldon
