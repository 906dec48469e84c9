// Framed, shadowed popup windows drawn straight into the text screen.
//
// A window is described by its frame lines: the frame is part of the
// window, the interior is rows top+1 .. bottom-1 and columns left+1 ..
// right-1. Window-relative positions count from the frame's top-left
// corner (0, 0); the first interior cell is (1, 1). Screen positions are
// formed in 8-bit arithmetic (row = top + row, column = left + column) and
// nothing is clipped, as with every screen operation.
#pragma once

#include <cstdint>

struct WindowFrame {
    int16_t top;           // screen row of the top frame line
    int16_t left;          // screen column of the left frame line
    int16_t bottom;        // screen row of the bottom frame line
    int16_t right;         // screen column of the right frame line
    uint16_t frame_style;  // low byte: 1 single/double, 2 double/single, 3 double, else single
    uint16_t attribute;    // low byte: colour of the frame and the cleared interior
};

// Shadow colour: dark grey on black, written over the characters below.
constexpr uint8_t kWindowShadowAttr = 0x08;

// Draws the frame, the cleared interior and the shadow (two columns right, one row below).
void window_draw(const WindowFrame& window);

// Writes the zero-terminated text in attr from the window-relative (row, col).
void window_put_text(const WindowFrame& window, int row, int col, const char* text, uint8_t attr);

// Writes exactly count characters of text in attr from the window-relative (row, col).
void window_put_count(const WindowFrame& window, int row, int col, const char* text, uint8_t attr, int count);

// Sets the attribute of count cells from the window-relative (row, col), keeping their characters.
void window_paint(const WindowFrame& window, int row, int col, int count, uint8_t attr);
