// Numbers from the command line, read as the PC's text-to-integer
// conversion read them: leading blanks, an optional sign, decimal digits up
// to the first other character, 0 without digits. The value is a 16-bit
// integer that wraps modulo 65536 however long the digit string is.
#pragma once

#include <cstdint>

int16_t number_parse(const char* text);
