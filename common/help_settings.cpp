// The usage-page settings of the seven programs. Each title text begins
// with the program's name and version and must fit its box width W; the
// frame pads it with blanks to exactly W.
#include "help_settings.h"

namespace {

// Written as a constexpr loop because titles_fit runs at compile time, where std::strlen is not
// guaranteed to be usable. The closing zero is not counted.
constexpr int text_size(const char* text) {
    int n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// The prompt that ends every last page, centred on the 80 columns;
// PELLIVAN's carries a line end.
constexpr const char* kLeavePrompt = "\t\t\t %s Press Any Key to Exit %s";
// Only the line end sets this apart from kLeavePrompt, so a change to the wording belongs in both.
constexpr const char* kLeavePromptLine = "\t\t\t %s Press Any Key to Exit %s\n";

// The rows are indexed by the value of Program, so their order must follow that enum. With W = 78
// the two frame characters bring the box to the full 80 columns and the format has no line end;
// the narrower boxes carry their own, as TORQUINE does at 1 + 1 + 76 + 1 = 79. Programs with one
// page hold nullptr in the second subtitle and prompt, so readers must stop at pages.
constexpr UsageSettings kSettings[] = {
    {"VELK", PageColour::kGiven, false, "%c%s%c", 78,
     "   VELK Ver 2.00  -  popup messages, questions and input for batch files", 2,
     {"\t\t    %s A Batch File Popup Message Utility %s\n\n",
      "\t\t       %s A Batch File Popup Message Utility %s\n\n"},
     {"\t\t%s ESC Key Exits, Any Other Key Shows Options %s", kLeavePrompt}},
    {"TORQUINE", PageColour::kGray, false, " %c%s%c\n", 76,
     " TORQUINE Ver 2.00  -  popup menus for batch files", 2,
     {"\t\t     %s A Batch File Popup Menu Utility %s\t\t\n\n",
      "\t\t     %s A Batch File Popup Menu Utility %s\n\n"},
     {"   %s Press the Escape Key to Exit, or Any Other Key to View More Help! %s", kLeavePrompt}},
    {"SKELDON", PageColour::kTopLeft, true, "%c%s%c", 78,
     "  SKELDON  Ver 1.2  -  screen jobs and a counter for batch files", 1,
     {"\t\t       %s A Batch File Job Utility %s\n\n", nullptr},
     {kLeavePrompt, nullptr}},
    {"MURLO", PageColour::kGiven, false, "  %c%s%c\n", 73,
     "  MURLO Ver 1.2  -  shows text files a page at a time", 1,
     {"\t\t      %s A Text File Display Utility %s\n\n", nullptr},
     {kLeavePrompt, nullptr}},
    {"FENK", PageColour::kGiven, false, "  %c%s%c\n", 74,
     "   FENK Ver 2.0  -  clears the screen at once or with an effect", 1,
     {"\t\t\t%s Screen Clearing Utility %s\n\n", nullptr},
     {kLeavePrompt, nullptr}},
    {"GARNOVEL", PageColour::kGrayWholeMode, true, "%c%s%c", 78,
     "  GARNOVEL Ver 1.2  -  answers questions about the system to batch files", 1,
     {"\t\t    %s A Batch File Information Utility %s\n\n", nullptr},
     {kLeavePrompt, nullptr}},
    {"PELLIVAN", PageColour::kGray, false, "  %c%s%c\n", 74,
     " PELLIVAN Ver 2.0  -  messages that run along the screen", 1,
     {"\t\t    %s Scrolling Screen Message Utility %s\n\n", nullptr},
     {kLeavePromptLine, nullptr}},
};

// A title of exactly W characters passes. FENK's has 63 against a width of 74, which leaves 11
// blanks of padding. Subtitles and prompts are not measured.
constexpr bool titles_fit() {
    for (const UsageSettings& s : kSettings)
        if (text_size(s.title) > s.width) return false;
    return true;
}
static_assert(titles_fit(), "a title text is wider than its box");
// Checks the number of rows, not their order: two swapped rows would still compile and give each
// program the other's pages.
static_assert(sizeof kSettings / sizeof kSettings[0] == static_cast<int>(Program::kPellivan) + 1);

}  // namespace

// The index is not range-checked, so program must be one of the enumerators that have a row. The
// reference points into static data and stays valid for the whole run.
const UsageSettings& usage_settings(Program program) { return kSettings[static_cast<int>(program)]; }
