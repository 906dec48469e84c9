// The arguments after SKELDON's option, and the reading every option with
// a colour shares: the optional "+colour".
#pragma once

#include <cstdint>

namespace skeldon {

// A run of arguments; positions past its end read as "" (a number of 0).
struct ArgumentList {
    const char* const* values;
    int count;

    bool has(int position) const { return position >= 0 && position < count; }
    const char* at(int position) const { return has(position) && values[position] ? values[position] : ""; }
};

// The optional colour at *at: an argument beginning with "+" is used up and
// its low 8 bits are the colour, where 0 stands for top_left; any other
// argument is left for the next reading and the colour is top_left.
uint8_t colour_argument(const ArgumentList& list, int* at, uint8_t top_left);

}  // namespace skeldon
