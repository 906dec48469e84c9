/*
 * Takes an optional leading colour off an argument list, moving the caller's position only when
 * one is there.
 */
#include "job/arguments.h"

#include "common/number.h"

namespace skeldon {

uint8_t colour_argument(const ArgumentList& list, int* at, uint8_t top_left) {
    const char* text = list.at(*at);
    if (text[0] != '+') return top_left;
    ++*at;
    uint8_t colour = static_cast<uint8_t>(number_parse(text) & 0xFF);
    return colour != 0 ? colour : top_left;
}

}  // namespace skeldon
