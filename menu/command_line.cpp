// Command-line decision: which form the arguments take and the menu
// settings they give. Pure: no screen, no machine.
#include <strings.h>

#include "common/number.h"
#include "menu/command_line.h"
#include "platform/machine.h"

namespace torquine {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The backdrop: a leading number is a fill character, anything else a text.
void backdrop_take(const char* argument, Plan& plan) {
    // Only the first character decides, so "3 wishes" is taken as a number and an empty argument
    // as a text.
    if (is_digit(argument[0])) {
        plan.backdrop_char = static_cast<uint16_t>(number_parse(argument));
        return;
    }
    plan.backdrop_is_text = true;
    plan.backdrop_text = argument;
}

void colors_default(Plan& plan, uint16_t segment) {
    bool mono = segment == kMonoSegment;
    plan.screen_attr = mono ? 0x07 : 0x30;
    plan.window_attr = mono ? 0x0F : 0x1B;
    plan.text_attr = mono ? 0x07 : 0x1F;
    plan.bar_attr = 0x70;
}

// "+window text bar screen": the text takes the window's background.
void colors_given(Plan& plan, const char* const* a) {
    uint16_t window = static_cast<uint16_t>(number_parse(a[1]));
    plan.window_attr = window;
    // The background comes from the window and only the low four bits from the text argument:
    // window 0x1B with text 0x4E gives 0x1E.
    plan.text_attr = static_cast<uint16_t>((window & 0xF0) + (number_parse(a[2]) & 0x0F));
    plan.bar_attr = static_cast<uint16_t>(number_parse(a[3]));
    plan.screen_attr = static_cast<uint16_t>(number_parse(a[4]));
}

}  // namespace

Plan command_line_decide_forms(int argc, const char* const* argv, uint16_t segment) {
    Plan plan;
    int first = 3;
    colors_default(plan, segment);
    if (argc < 2) {
        plan.action = Action::kNoSelections;
        return plan;
    }
    if (argv[1][0] == '+') {
        // The seven entries are the program name, four colours, the backdrop and the title; with
        // fewer, argv[5] or argv[6] below would hold no argument.
        if (argc < 7) {
            plan.action = Action::kColorArgsError;
            return plan;
        }
        // On the monochrome segment the default colours stay, but the four given ones still take
        // up their places, so the backdrop and title are at 5 and 6 either way.
        if (segment != kMonoSegment) colors_given(plan, argv);
        backdrop_take(argv[5], plan);
        plan.title = argv[6];
        first = 7;
    } else {
        backdrop_take(argv[1], plan);
        if (argc > 2) plan.title = argv[2];
    }
    // The selections start at 3 after a backdrop and title, or at 7 after the colours too; when
    // argc does not go past that, the list stays empty and gives kNoSelections.
    for (int i = first; i < argc; ++i) plan.selections.emplace_back(argv[i]);
    int count = static_cast<int>(plan.selections.size());
    plan.action = count == 0 ? Action::kNoSelections : count > kMaxSelections ? Action::kTooManySelections : Action::kMenu;
    return plan;
}

Plan command_line_decide(int argc, const char* const* argv, uint16_t segment) {
    Plan plan;
    if (argc <= 1) return plan;  // kUsage
    if (argc == 2) {
        bool chart = strcasecmp(argv[1], "/c") == 0 || strcasecmp(argv[1], "color") == 0;
        plan.action = chart ? Action::kColorChart : Action::kArgumentFile;
        return plan;
    }
    // Two arguments mean clear whatever they hold, so a menu needs at least three: backdrop, title
    // and one selection.
    if (argc == 3) {
        plan.action = Action::kClear;
        return plan;
    }
    return command_line_decide_forms(argc, argv, segment);
}

}  // namespace torquine
