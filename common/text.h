// Plain text routines the programs use beside the standard ones.
#pragma once

int text_length(const char* text);
void text_copy(char* destination, const char* source);
void text_append(char* destination, const char* source);

// True when the two texts are equal without regard to the case of ASCII
// letters (option names, labels, switches; other bytes compare as they are).
bool text_same_ignoring_case(const char* a, const char* b);
