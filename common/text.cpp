/*
 * Measures, copies, joins and compares zero-terminated text with no bounds checks, so callers must
 * provide the room.
 */
#include "text.h"

int text_length(const char* text) {
    int length = 0;
    while (text[length] != 0) ++length;
    return length;
}

void text_copy(char* destination, const char* source) {
    while ((*destination++ = *source++) != 0) {
    }
}

// The copy starts on the destination's old terminator, so one must already be there.
void text_append(char* destination, const char* source) { text_copy(destination + text_length(destination), source); }

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool text_same_ignoring_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (upper(*a) != upper(*b)) return false;
    // Equal only if both texts ended together: "ab" against "abc" compares 0 with 'c'.
    return *a == *b;
}
