// Editing in the input fields.
#include <gtest/gtest.h>

#include <string>

#include "message/velk.h"
#include "platform/machine.h"

using namespace velk;

namespace {

uint16_t key_of(char c) { return static_cast<uint8_t>(c); }

// Types the text into the field; answers how many keys rang the bell.
int type(InputField& field, const std::string& text) {
    int bells = 0;
    for (char c : text) bells += input_field_key(field, key_of(c)).bell ? 1 : 0;
    return bells;
}

TEST(InputField, NumberFieldTakesThreeDigits) {
    InputField field = input_field_number();
    InputEffect first = input_field_key(field, key_of('4'));
    EXPECT_FALSE(first.bell);
    EXPECT_EQ(first.put_column, 39);
    EXPECT_EQ(first.put_char, '4');
    EXPECT_EQ(first.space_column, 40);
    EXPECT_EQ(first.cursor_column, 40);
    EXPECT_EQ(type(field, "a5"), 1);  // letters ring the bell
    InputEffect third = input_field_key(field, key_of('6'));
    EXPECT_EQ(third.put_column, 41);
    EXPECT_EQ(third.space_column, -1);   // full: the cursor stays on the last digit
    EXPECT_EQ(third.cursor_column, -1);
    EXPECT_EQ(type(field, "7"), 1);      // a fourth digit rings the bell
    EXPECT_EQ(input_field_key(field, kKeyEnter).step, InputStep::kDone);
    EXPECT_STREQ(field.buffer, "456");
}

TEST(InputField, TextFieldAcceptsSpaceToBrace) {
    InputField field = input_field_text();
    EXPECT_EQ(type(field, "  hello world}"), 0);
    EXPECT_EQ(type(field, "~"), 1);
    EXPECT_EQ(type(field, "\x7F"), 1);
    EXPECT_EQ(input_field_key(field, 0x4800).bell, true);  // Up: no character
    input_field_key(field, kKeyEnter);
    EXPECT_STREQ(field.buffer, "  hello world}");

    InputField full = input_field_text();
    EXPECT_EQ(type(full, std::string(64, 'a')), 0);
    EXPECT_EQ(type(full, "b"), 1);  // the 65th character
    input_field_key(full, kKeyEnter);
    EXPECT_EQ(std::string(full.buffer), std::string(64, 'a'));
}

TEST(InputField, BackspaceAndEscape) {
    InputField field = input_field_text();
    EXPECT_TRUE(input_field_key(field, kKeyBackspace).bell);  // at the first column
    type(field, "abc");
    InputEffect back = input_field_key(field, kKeyBackspace);
    EXPECT_FALSE(back.bell);
    EXPECT_EQ(back.put_column, 10);
    EXPECT_EQ(back.put_char, ' ');
    EXPECT_EQ(back.cursor_column, 10);
    input_field_key(field, kKeyEnter);
    EXPECT_STREQ(field.buffer, "ab");

    InputField aborted = input_field_number();
    type(aborted, "12");
    EXPECT_EQ(input_field_key(aborted, kKeyEsc).step, InputStep::kAborted);
    EXPECT_STREQ(aborted.buffer, "");
}

}  // namespace
