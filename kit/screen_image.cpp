/*
 * Paints a text screen into RGB bytes, cell by cell. For each character and attribute pair,
 * cell_look turns the attribute into colours and flags, cursor_lines gives the scan lines for the
 * one cell that holds the cursor, and cell_draw puts the pixels. The picture is built at scale 1
 * and enlarged afterwards, so the cell code deals only with 9 x 16 cells. No state is kept between
 * calls.
 */
#include "screen_image.h"

namespace kit {
namespace {

constexpr uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Mode 7 on a VGA: off, normal and intense, in grey.
constexpr uint32_t kMonoOff = 0x000000, kMonoNormal = 0xAAAAAA, kMonoIntense = 0xFFFFFF;

// The underline of mode 7 lies on the last scan line of the 16-line cell.
constexpr int kUnderlineRow = 15;

CellLook mono_look(uint8_t attr, bool blink) {
    CellLook look;
    // The top bit means a bright background only with blinking off, and only reverse video uses it
    // here: 0xF0 then gives black on white, but black on grey with blinking on.
    bool bright_background = (attr & 0x80) && !blink;
    if ((attr & 0x77) == 0x70) {  // reverse video
        look.fg = kMonoOff;
        look.bg = bright_background ? kMonoIntense : kMonoNormal;
        return look;
    }
    // The mask drops intensity and the top bit, so 0x00, 0x08, 0x80 and 0x88 all end here. Both
    // colours are black, which hides the cursor in such a cell too.
    if ((attr & 0x77) == 0) {  // nothing shown, whatever the character
        look.fg = look.bg = kMonoOff;
        look.glyph = false;
        return look;
    }
    look.fg = attr & 0x08 ? kMonoIntense : kMonoNormal;
    look.bg = kMonoOff;
    look.underline = (attr & 0x07) == 0x01;
    return look;
}

void pixel_put(ScreenImage& image, int x, int y, uint32_t rgb) {
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
    image.rgb[at] = static_cast<uint8_t>(rgb >> 16);
    image.rgb[at + 1] = static_cast<uint8_t>(rgb >> 8);
    image.rgb[at + 2] = static_cast<uint8_t>(rgb);
}

// One cell's 9 x 16 pixels; the cursor lines drawn in the foreground.
void cell_draw(ScreenImage& image, int row, int col, uint8_t ch, const CellLook& look, const VgaFont& font,
               const CursorLines& cursor) {
    const auto& glyph = font.glyphs[ch];
    bool line_drawing = ch >= 0xC0 && ch <= 0xDF;
    for (int y = 0; y < kCellHeight; ++y) {
        unsigned bits = look.glyph ? glyph[static_cast<std::size_t>(y)] : 0;
        // The row moves up one bit to make room for the ninth column in bit 0: 0xFF becomes 0x1FE,
        // or 0x1FF for a line-drawing code. Column x then tests bit 8 - x.
        bits = bits << 1 | (line_drawing ? bits & 1 : 0);  // nine pixels
        bool full = (look.underline && y == kUnderlineRow) || (cursor.shown && y >= cursor.first && y <= cursor.last);
        for (int x = 0; x < kCellWidth; ++x) {
            bool on = full || (bits >> (kCellWidth - 1 - x) & 1);
            pixel_put(image, col * kCellWidth + x, row * kCellHeight + y, on ? look.fg : look.bg);
        }
    }
}

ScreenImage image_scale(const ScreenImage& image, int scale) {
    ScreenImage big;
    big.width = image.width * scale;
    big.height = image.height * scale;
    big.rgb.resize(static_cast<std::size_t>(big.width) * static_cast<std::size_t>(big.height) * 3);
    std::size_t row_bytes = static_cast<std::size_t>(big.width) * 3;
    for (int y = 0; y < image.height; ++y) {
        uint8_t* out = big.rgb.data() + static_cast<std::size_t>(y * scale) * row_bytes;
        const uint8_t* in = image.rgb.data() + static_cast<std::size_t>(y * image.width) * 3;
        for (int x = 0; x < image.width; ++x)
            for (int k = 0; k < scale; ++k)
                for (int c = 0; c < 3; ++c) out[(static_cast<std::size_t>(x * scale + k)) * 3 + static_cast<std::size_t>(c)] = in[x * 3 + c];
        for (int k = 1; k < scale; ++k) std::copy(out, out + row_bytes, out + static_cast<std::size_t>(k) * row_bytes);
    }
    return big;
}

}  // namespace

uint32_t vga_color(int index) { return kVgaPalette[index & 15]; }

CellLook cell_look(uint8_t attr, bool mono, bool blink) {
    if (mono) return mono_look(attr, blink);
    CellLook look;
    look.fg = kVgaPalette[attr & 0x0F];
    int bg = attr >> 4 & 0x07;
    // With blinking off the top bit becomes background bit 3: 0x9F has background 9 (0x5555FF),
    // but with blinking on background 1 (0x0000AA).
    if ((attr & 0x80) && !blink) bg |= 0x08;
    look.bg = kVgaPalette[bg];
    return look;
}

CursorLines cursor_lines(uint8_t start, uint8_t end) {
    CursorLines lines;
    if (start & 0x20) return lines;
    int first = start & 0x1F, last = end & 0x1F;
    constexpr int kLastLine = kCellHeight - 1;
    // The VGA BIOS's cursor emulation for 16-line cells.
    if (last < first) {
        // An end above the start makes a cursor from the end line to the bottom: 7-4 becomes 4-15.
        // An end of 0 hides it.
        if (last == 0) return lines;
        first = last;
        last = kLastLine;
    } else if (last > 3) {
        if (first + 2 < last) {
            if (first > 2) first = (kLastLine + 1) / 2;
            last = kLastLine;
        } else {
            first = first - last + kLastLine - 1;
            last = kLastLine - 1;
        }
    }
    // Only an end line below the cell gets here, such as 31-20, whose first line became 20.
    if (first > kLastLine) return lines;
    lines.shown = true;
    lines.first = first;
    lines.last = last > kLastLine ? kLastLine : last;
    return lines;
}

ScreenImage screen_image_draw(const ScreenState& screen, const VgaFont& font, int scale) {
    ScreenImage image;
    image.width = kImageWidth;
    image.height = kImageHeight;
    image.rgb.resize(static_cast<std::size_t>(kImageWidth) * kImageHeight * 3);
    bool mono = screen.mode == 7;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            uint8_t ch = screen.cells[(row * 80 + col) * 2];
            uint8_t attr = screen.cells[(row * 80 + col) * 2 + 1];
            CursorLines cursor;
            if (row == screen.row && col == screen.col) cursor = cursor_lines(screen.start, screen.end);
            cell_draw(image, row, col, ch, cell_look(attr, mono, screen.blink), font, cursor);
        }
    return scale > 1 ? image_scale(image, scale) : image;
}

}  // namespace kit
