// Operations on all 2000 cells of the screen. Each answers its errorlevel.
#pragma once

#include <cstdint>

namespace skeldon {

// Every attribute XOR mask, characters kept: the character of the
// bottom-right cell.
int whole_screen_xor(uint8_t mask);

// Every attribute set to attr, characters kept: attr.
int whole_screen_colour(uint8_t attr);

// Every cell the character in attr: the character of the bottom-right cell.
int whole_screen_fill(uint8_t character, uint8_t attr);

// The screen tiled with the text in attr (the text, a blank, the text
// again, across row ends, the last copy cut off at the end of the screen);
// an empty text leaves only the blanks. The character of the bottom-right cell.
int whole_screen_tile(const char* text, uint8_t attr);

}  // namespace skeldon
