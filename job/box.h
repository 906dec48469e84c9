// Boxes ("/sbox": a frame with a shadow) and filled rectangles ("/chbx").
//
//     /sbox [+colour] [style] top left bottom right
//     /chbx [+colour] code top left bottom right
//
// Corners may come in either order; rows are 0-24, columns 0-79. A box
// reaches the screen edges as it is: shadow cells right of column 79 fall on
// the first columns of the next row, shadow cells past the bottom-right cell
// are not written.
#pragma once

#include <cstdint>

namespace skeldon {

// Frame styles of the box line-style argument (the window frame styles).
enum BoxStyle : uint8_t {
    kBoxSingle = 0,        // none, or S... other than SD
    kBoxDoubleSides = 1,   // "SD": single horizontal, double vertical
    kBoxDoubleTopBottom = 2,  // "DS": double horizontal, single vertical
    kBoxDouble = 3,        // D... other than DS
};

struct BoxPlan {
    uint8_t top = 0, left = 0, bottom = 0, right = 0;  // ordered: top <= bottom, left <= right
    uint8_t style = kBoxSingle;
    uint8_t attr = 0;
    uint8_t code = 0;  // "/chbx": the character
};

// Reads the arguments of "/sbox" (with_code false) or "/chbx" (true).
// Answers -1 when the box is good, else the errorlevel of the refused
// coordinate (its low 8 bits): the first one out of range.
int box_parse(const char* const* args, int count, uint8_t top_left, bool with_code, BoxPlan* box);

// Draws the frame, blank interior and shadow. A box of fewer than three
// rows or columns gets the frame pieces that fit: its top line (or only
// row) takes the top corners, its bottom line the bottom corners, its left
// and right columns the sides; a one-column box has only left pieces. The
// shadow is that of any window: two columns right from the second row down,
// one row below from the third column on.
void box_draw(const BoxPlan& box);

// Fills every cell of the rectangle with the character in the colour.
void box_fill(const BoxPlan& box);

}  // namespace skeldon
