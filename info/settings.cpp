/*
 * Constant data for the shared usage-page and host-option code; this include must stay, since its
 * extern declarations give the constants external linkage for other files.
 */
#include "info/settings.h"

namespace garnovel {

constexpr UsageSettings kUsageSettings = {"GARNOVEL", PageColour::kGrayWholeMode, true, "%c%s%c", 78,
     "  GARNOVEL Ver 1.2  -  answers questions about the system to batch files", 1,
     {"\t\t    %s A Batch File Information Utility %s\n\n", nullptr},
     {kUsageLeavePrompt, nullptr}};
// Checked at compile time, so a title that is too wide stops the build.
static_assert(usage_title_fits(kUsageSettings), "the title text is wider than its box");

constexpr HostOptions kHostOptions = {
    "garnovel",
    "Usage: garnovel OPTION [ARGUMENT...]   answers one question about the system as the exit status\n"
    "Drives, disk space, files, date and time, display, memory and equipment; some answers\n"
    "are also set as variables of the calling shell.",
};

}  // namespace garnovel
