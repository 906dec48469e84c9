// Reading PELLIVAN's arguments into a Plan. Pure: no screen, no keys.
#include "command_line.h"

#include "common/number.h"
#include "common/text.h"

namespace pellivan {

const char kPauseMessage[] = "\xAF\xAF\xAF Press Any Key To Continue \xAE\xAE\xAE      ";

namespace {

constexpr uint32_t kStepUnitUs = 33024;
constexpr int kDefaultFactor = 4;

struct OptionEntry {
    const char* name;
    Action action;
    ScrollMode mode;
};

// The options, compared without regard to letter case.
constexpr OptionEntry kOptions[] = {
    {"/row", Action::kShow, ScrollMode::kRow},
    {"/col", Action::kShow, ScrollMode::kCol},
    {"/tb", Action::kShow, ScrollMode::kTopBottom},
    {"/lr", Action::kShow, ScrollMode::kLeftRight},
    {"/peri", Action::kShow, ScrollMode::kPerimeter},
    {"/roll", Action::kShow, ScrollMode::kRoll},
    {"/pauz", Action::kShow, ScrollMode::kPause},
    {"/c", Action::kChart, ScrollMode::kRow},
    {"/?", Action::kUsage, ScrollMode::kRow},
    {"/h", Action::kUsage, ScrollMode::kRow},
};

bool starts_with_digit(const char* text) { return *text >= '0' && *text <= '9'; }

// A number of the command line limited to 0..highest. The argument begins
// with a digit, so a negative value can only come from the 16-bit wrap of
// a long digit string: that is a large number too.
int number_limited(const char* text, int highest) {
    int value = number_parse(text);
    return value < 0 || value > highest ? highest : value;
}

// The option's entry, or nullptr for anything not in the table.
const OptionEntry* option_find(const char* text) {
    for (const OptionEntry& entry : kOptions)
        if (text_same_ignoring_case(text, entry.name)) return &entry;
    return nullptr;
}

// A lone L, R or A (either case) sets the direction.
bool direction_read(const char* text, Direction* direction) {
    if (text[0] == '\0' || text[1] != '\0') return false;
    switch (text[0] | 0x20) {
        case 'l': *direction = Direction::kLeft; return true;
        case 'r': *direction = Direction::kRight; return true;
        case 'a': *direction = Direction::kAlternate; return true;
        default: return false;
    }
}

// The mode's own arguments from argv[next] on.
void mode_arguments_read(Plan* plan, int argc, const char* const* argv, int next) {
    if (plan->mode == ScrollMode::kPause) {
        plan->line = 24;
        plan->message = kPauseMessage;
        return;
    }
    if (next >= argc) {
        plan->action = Action::kIncorrect;
        return;
    }
    bool numbered = plan->mode == ScrollMode::kRow || plan->mode == ScrollMode::kCol;
    if (numbered && starts_with_digit(argv[next])) {
        plan->line = number_limited(argv[next], plan->mode == ScrollMode::kRow ? 24 : 79);
        if (++next >= argc) {
            plan->action = Action::kNothing;
            return;
        }
    }
    plan->message = argv[next];
}

}  // namespace

uint32_t command_line_step_wait_us(int speed) {
    // A speed that wrapped below 0 was a long digit string: above 30 as well.
    int factor = speed >= 0 && speed <= 30 ? 31 - speed : kDefaultFactor;
    return static_cast<uint32_t>(factor) * kStepUnitUs;
}

Plan command_line_decide(int argc, const char* const* argv) {
    Plan plan;
    if (argc < 2) {
        plan.action = Action::kUsage;
        return plan;
    }
    // The colour goes either before the option or right after it.
    int next = 1;
    bool colour_first = argv[next][0] == '+';
    if (colour_first) plan.colour = static_cast<uint8_t>(number_parse(argv[next++]));
    if (next >= argc) return plan;  // a colour alone
    const char* option = argv[next++];
    if (!colour_first && next < argc && argv[next][0] == '+')
        plan.colour = static_cast<uint8_t>(number_parse(argv[next++]));
    const OptionEntry* entry = option_find(option);
    if (entry == nullptr) {
        bool help = option[0] == '?' || ((option[0] | 0x20) == 'h' && option[1] == '\0');
        plan.action = help ? Action::kUsage : Action::kIncorrect;
        return plan;
    }
    plan.action = entry->action;
    plan.mode = entry->mode;
    if (plan.action != Action::kShow) return plan;
    int speed = -1;
    if (next < argc && starts_with_digit(argv[next])) speed = number_parse(argv[next++]);
    plan.step_wait_us = command_line_step_wait_us(speed);
    if (next < argc && direction_read(argv[next], &plan.direction)) ++next;
    mode_arguments_read(&plan, argc, argv, next);
    return plan;
}

}  // namespace pellivan
