/*
 * Supplies the texts and options that fit the shared usage pages, colour chart, argument-file
 * loader and host option handling to this program. run hands over the first three and main the
 * last, before the machine is started.
 */
#include "menu/settings.h"

namespace torquine {

constexpr UsageSettings kUsageSettings = {"TORQUINE", PageColour::kGray, false, " %c%s%c\n", 76,
     " TORQUINE Ver 2.00  -  popup menus for batch files", 2,
     {"\t\t     %s A Batch File Popup Menu Utility %s\t\t\n\n",
      "\t\t     %s A Batch File Popup Menu Utility %s\n\n"},
     {"   %s Press the Escape Key to Exit, or Any Other Key to View More Help! %s", kUsageLeavePrompt}};
// Checked while compiling, so a title that is too long stops the build instead of spoiling the box
// on screen.
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr ChartSettings kChartSettings = {ChartVariant::kStandard, "TORQUINE", false, 0x71};

constexpr ArgfileMessages kArgfileMessages = {"TORQUINE Can't Open %s \n", "Check File or Path Name !\n", "TORQUINE can not find label > %s \n"};

constexpr HostOptions kHostOptions = {
    "torquine",
    "Usage: torquine SCREEN-ASCII TITLE SELECTION...      a popup menu; the chosen number is the exit status\n"
    "       torquine +WINDOW TEXT BAR SCREEN SCREEN-ASCII TITLE SELECTION...\n"
    "       torquine FILE[@LABEL]                         the menu's arguments from a file\n"
    "Up to 48 selections, 16 to a page. Arrows and Enter choose, Esc leaves with 0;\n"
    "the mouse and the hot keys F1-F10 work too.",
};

}  // namespace torquine
