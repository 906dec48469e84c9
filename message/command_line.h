// VELK's command line as a plan: which form the arguments take, the
// colours and backdrop they give, the option and the message lines. Pure:
// the information pages are built through the PageBuilder the caller hands
// in, so tests decide a command line without a screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velk {

constexpr int kMaxMessageLines = 30;    // lines in the message list
constexpr int kMaxArgumentLine = 70;    // characters of a line taken from an argument
constexpr int kPromptWidth = 13;        // "Press Any Key"

// Prompt kind: what the window asks below its lines.
enum PromptKind { kPromptKey = 0, kPromptYesNo = 1, kPromptText = 2, kPromptNumber = 3 };

// Page type: the routine that runs once the window is drawn (3 is unused;
// any value outside 1-11 waits like a plain message).
enum PageType {
    kPagePlain = 0,
    kPageTimeDate = 1,
    kPageDisk = 2,
    kPageEnvironment = 4,
    kPageAsk = 5,
    kPageInput = 6,
    kPageErrorlevel = 7,
    kPageEquipment = 8,
    kPageTimedAsk = 9,
    kPageShortAsk = 10,
    kPageMemory = 11,
};

enum class Action {
    kDraw,            // draw the window and wait
    kHelp,            // usage pages
    kColorChart,      // colour chart
    kArgumentFile,    // the single argument names an argument file
    kColorArgsError,  // "+" form with fewer than four arguments
};

// What the command line asks for.
struct Plan {
    Action action = Action::kDraw;
    uint16_t backdrop_attr = 0;  // low byte drawn (a fill number above 255 adds its high byte)
    uint16_t window_attr = 0;
    uint16_t text_attr = 0;
    bool backdrop_is_text = false;
    std::string backdrop_text;
    uint16_t fill_char = 0;      // low byte the character, high byte ORed into the attribute
    std::vector<std::string> lines;
    int prompt_kind = kPromptKey;
    int page_type = kPagePlain;
    int result = 0;              // errorlevel a page sets when it is built ("/dsk")
    int pending_result = 0;      // errorlevel "/env" sets after its key
};

// Builds the lines of an information page into plan.lines (which it
// replaces) and sets what the page decides; called when its option is read.
using PageBuilder = void (*)(int page_type, Plan& plan);

// Steps 1-3 of telling the forms apart: the help and chart switches, the
// argument-file form, then the colour and backdrop forms. argv[0] is the
// program name; arguments past argc read as empty texts.
Plan command_line_decide(int argc, const char* const* argv, uint16_t segment, PageBuilder build_page);

// The forms of an argument list (also one loaded from an argument file).
Plan command_line_decide_forms(int argc, const char* const* argv, uint16_t segment, PageBuilder build_page);

}  // namespace velk
