/*
 * Holds velk's fixed texts and options as constants that are read elsewhere through the extern
 * declarations in settings.h; that header must stay included here, since a namespace-scope
 * constexpr object without an earlier extern declaration is local to its file.
 */
#include "message/settings.h"

namespace velk {

constexpr UsageSettings kUsageSettings = {"VELK", PageColour::kGiven, false, "%c%s%c", 78,
     "   VELK Ver 2.00  -  popup messages, questions and input for batch files", 2,
     {"\t\t    %s A Batch File Popup Message Utility %s\n\n",
      "\t\t       %s A Batch File Popup Message Utility %s\n\n"},
     {"\t\t%s ESC Key Exits, Any Other Key Shows Options %s", "\t\t\t %s Press ESC Key to Exit %s"}};
// Checked at compile time, so a title text too long for its box stops the build.
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr ChartSettings kChartSettings = {ChartVariant::kStandard, "VELK", true, 0x7F};

constexpr ArgfileMessages kArgfileMessages = {"VELK Can't Open %s \n", "Check File or Path Name !\n", "VELK Can Not Find label > %s \n"};

// The adjacent literals join into one string, so a new row starts only where a literal ends in a
// written line feed.
constexpr HostOptions kHostOptions = {
    "velk",
    "Usage: velk [OPTION] [MESSAGE...]                    a message window on the default backdrop\n"
    "       velk SCREEN-ASCII [OPTION] [MESSAGE...]       backdrop character (0-255) or text\n"
    "       velk +WINDOW WNDTXT SCREEN SCREEN-ASCII [OPTION] [MESSAGE...]\n"
    "       velk FILE[@LABEL]                             arguments from a file\n"
    "Options: /ask /task /sask (yes/no), /npt (INPUT), /erl (number), /td /dsk /env /mem /eqp.\n"
    "         velk /h shows the help pages, velk /c the colour attributes.",
};

}  // namespace velk
