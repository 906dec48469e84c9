// A text screen as the VGA card shows it: 80 x 25 cells of 9 x 16 pixels
// (720 x 400), the glyphs of the VGA font, the 16 colours of the VGA
// palette, mode 7 in the grey levels of a monochrome display, the blink
// bit by the blink mode (blinking text in its visible phase, or bright
// backgrounds) and the cursor in its scan lines.
//
// Pixels are RGB bytes, rows top first. The ninth pixel column of a cell is
// the background, except for the line-drawing codes 0xC0-0xDF, where it
// repeats the eighth so that lines join across cells.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/vga_font.h"
#include "platform/automation/screen_file.h"

namespace kit {

inline constexpr int kCellWidth = 9, kCellHeight = 16;
inline constexpr int kImageWidth = 80 * kCellWidth, kImageHeight = 25 * kCellHeight;

struct ScreenImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
};

// How one attribute looks: colours as 0xRRGGBB, the glyph shown or not,
// an underline (mode 7 only).
struct CellLook {
    uint32_t fg = 0, bg = 0;
    bool glyph = true, underline = false;
};

CellLook cell_look(uint8_t attr, bool mono, bool blink);

// The cursor's pixel rows within a cell, first to last; none when hidden.
// The BIOS keeps the lines a program asked for, often CGA-style (0-7); the
// VGA BIOS's cursor emulation moves them into its 16-line cells: an
// underline to the bottom (6-7 becomes 13-14), a tall cursor to a block or
// half block (0-7 fills the cell, 4-7 its lower half).
struct CursorLines {
    bool shown = false;
    int first = 0, last = 0;
};

CursorLines cursor_lines(uint8_t start, uint8_t end);

// The VGA palette of the 16 text colours.
uint32_t vga_color(int index);

// The picture of a screen at scale 1 or more (each pixel a scale x scale block).
ScreenImage screen_image_draw(const ScreenState& screen, const VgaFont& font, int scale = 1);

}  // namespace kit
