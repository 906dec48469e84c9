/*
 * Checks number_parse against a table of short texts and one very long digit string.
 */
#include <gtest/gtest.h>

#include "common/number.h"

// 65567 is 65536 + 31 and so reads as 31, while 65535 comes back as -1 because the low 16 bits are
// taken as signed.
TEST(NumberParse, ReadsLikeTheStandardConversionIn16Bits) {
    struct Case {
        const char* text;
        int16_t value;
    } cases[] = {
        {"31", 31},           {"+31", 31},         {"  \t-5", -5},     {"12abc", 12},
        {"abc", 0},           {"", 0},             {"+", 0},           {"- 5", 0},
        {"65535", -1},        {"65536", 0},        {"65567", 31},      {"-32768", -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(number_parse(c.text), c.value) << '"' << c.text << '"';
    // A digit string of any length wraps modulo 65536 without overflow.
    uint16_t expected = 0;
    std::string long_digits(5000, '9');
    for (std::size_t i = 0; i < long_digits.size(); ++i) expected = static_cast<uint16_t>(expected * 10u + 9u);
    EXPECT_EQ(static_cast<uint16_t>(number_parse(long_digits.c_str())), expected);
}
