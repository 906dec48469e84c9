// Code page 437: the PC's character set, to and from Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Unicode code point of a CP437 code; 0 is shown as a blank, 1-31 and 127
// as their glyphs (☺ ☻ ♥ ... ⌂).
char32_t cp437_to_unicode(uint8_t code);

// CP437 code of a code point, or -1 when the code page has none.
int cp437_from_unicode(char32_t code_point);

// Writes the UTF-8 form of a code point (any, up to U+10FFFF) to out, which
// has room for 4 bytes; answers how many it wrote.
std::size_t unicode_to_utf8(char32_t c, char* out);

// Appends the UTF-8 form of a code point (any, up to U+10FFFF).
void unicode_append_utf8(std::string& out, char32_t c);

// Appends the UTF-8 form of a CP437 code.
void cp437_append_utf8(std::string& out, uint8_t code);
