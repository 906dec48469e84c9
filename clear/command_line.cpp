#include "command_line.h"

#include "common/number.h"
#include "common/text.h"

namespace fenk {

namespace {

bool is_colour(const char* text) { return text[0] == '+'; }

// A colour argument counts when its number is not 0; its attribute is the
// low eight bits of that number (so "+256" gives 0x00, "+0" leaves the colour).
struct Colour {
    bool given;
    uint8_t attr;
};

Colour colour_read(const char* text) {
    int value = number_parse(text);
    return {value != 0, static_cast<uint8_t>(value)};
}

Plan incorrect(uint8_t attr) { return {Action::kIncorrect, attr, nullptr, {}}; }

Plan option_decide(const char* name, uint8_t attr) {
    const ClearOption* option = option_find(name);
    if (!option) return incorrect(attr);
    return {Action::kOption, attr, option, {}};
}

// A colour and an option: the first argument is the colour when it begins
// with "+" (the second is then the option whatever it is), else the second.
// An unknown option shows the usage page in grey.
Plan pair_decide(const char* first, const char* second, uint8_t attr) {
    const char* colour = is_colour(first) ? first : is_colour(second) ? second : nullptr;
    if (!colour) return incorrect(attr);
    const char* name = colour == first ? second : first;
    if (Colour c = colour_read(colour); c.given) attr = c.attr;
    Plan d = option_decide(name, attr);
    if (d.action == Action::kIncorrect) d.attr = 0x07;
    return d;
}

// "/prt" and its arguments (argc is 6 or 7). A colour may follow "/prt",
// and then the corners start after it, or stand last; the last one wins.
Plan partial_decide(int argc, const char* const* argv, uint8_t attr) {
    int corners = 2;
    Colour taken{false, 0};
    if (argc == 7) {
        if (is_colour(argv[2])) {
            taken = colour_read(argv[2]);
            if (taken.given) corners = 3;
        }
        if (is_colour(argv[6])) taken = colour_read(argv[6]);
        if (taken.given) attr = taken.attr;
    }
    int top = number_parse(argv[corners]);
    int left = number_parse(argv[corners + 1]);
    int bottom = number_parse(argv[corners + 2]);
    int right = number_parse(argv[corners + 3]);
    bool rows_ok = top >= 0 && bottom <= 24 && top < bottom;
    bool cols_ok = left >= 0 && right <= 79 && left < right;
    if (!rows_ok || !cols_ok) return incorrect(attr);
    ClearRect rect{static_cast<uint8_t>(top), static_cast<uint8_t>(left), static_cast<uint8_t>(bottom),
                   static_cast<uint8_t>(right)};
    return {Action::kPartial, attr, nullptr, rect};
}

}  // namespace

Plan command_line_decide(int argc, const char* const* argv, uint8_t screen_attr) {
    switch (argc) {
        case 0:
        case 1: return {Action::kUsage, screen_attr, nullptr, {}};
        case 2:
            if (is_colour(argv[1])) {
                Colour c = colour_read(argv[1]);
                return {Action::kFill, c.given ? c.attr : screen_attr, nullptr, {}};
            }
            return option_decide(argv[1], screen_attr);
        case 3: return pair_decide(argv[1], argv[2], screen_attr);
        default: break;
    }
    if (!text_same_ignoring_case(argv[1], "/prt") || argc > 7 || argc < 6) return incorrect(screen_attr);
    return partial_decide(argc, argv, screen_attr);
}

}  // namespace fenk
