#include "job/arguments.h"

#include "common/number.h"

namespace skeldon {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

uint8_t colour_argument(const ArgumentList& list, int* at, uint8_t top_left) {
    const char* text = list.at(*at);
    if (text[0] != '+') return top_left;
    ++*at;
    uint8_t colour = static_cast<uint8_t>(number_parse(text) & 0xFF);
    return colour != 0 ? colour : top_left;
}

bool name_is(const char* text, const char* name) {
    for (; *text != '\0' && *name != '\0'; ++text, ++name)
        if (lower(*text) != lower(*name)) return false;
    return *text == '\0' && *name == '\0';
}

}  // namespace skeldon
