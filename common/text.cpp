// The three plain text routines the programs use beside the standard ones.
#include "screen.h"

int text_length(const char* text) {
    int length = 0;
    while (text[length] != 0) ++length;
    return length;
}

void text_copy(char* destination, const char* source) {
    while ((*destination++ = *source++) != 0) {
    }
}

void text_append(char* destination, const char* source) { text_copy(destination + text_length(destination), source); }
