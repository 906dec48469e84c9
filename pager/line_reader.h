// One display line from the stream: at most 80 characters, by the
// pager's reading rules. Carriage returns are skipped; a line feed ends the
// line; a tab gives eight blanks, as many as still fit; Ctrl+Z (26), the end
// of the file or a read error end the line and the file; every other byte,
// zero and control characters included, is a character. At 80 characters
// the line ends without reading further, so the rest of a long file line
// is the next display line. In a UTF-8 text file (stream.utf8) the bytes
// of one character make one cell (utf8_text.h), counted as one character.
#pragma once

#include "stream.h"

namespace murlo {

constexpr int kLineChars = 80;

// Fills text (81 bytes, zero-terminated after the characters read) and
// answers true when the line met the end of the file.
bool line_read(LineStream& stream, char* text);

}  // namespace murlo
