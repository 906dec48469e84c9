/*
 * Builds a 16-bit integer from decimal text digit by digit in unsigned arithmetic, so "65537"
 * gives 1 and "40000" gives -25536.
 */
#include "number.h"

int16_t number_parse(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\v' || *text == '\f' || *text == '\r') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    uint16_t value = 0;  // unsigned arithmetic wraps without undefined behaviour
    for (; *text >= '0' && *text <= '9'; ++text) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
    // Negation wraps too: 5 becomes 65531, which the final cast turns into -5.
    if (negative) value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}
