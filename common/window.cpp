// Popup windows: frame, cleared interior, shadow, and writing at positions
// counted from the frame's top-left corner.
#include "window.h"

#include "cell.h"
#include "screen.h"
#include "text.h"

namespace {

struct FrameChars {
    uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

// Code page 437 frame sets by frame style; any other style is the single line.
constexpr FrameChars kFrames[4] = {
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},  // single
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},  // 1: single horizontal, double vertical
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},  // 2: double horizontal, single vertical
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},  // 3: double
};

const FrameChars& frame_chars(uint16_t frame_style) {
    uint8_t style = frame_style & 0xFF;
    return kFrames[style <= 3 ? style : 0];
}

// Sets the attribute of count cells in screen order from (row, col): a run
// past column 79 goes on at the start of the next row. Shadows stop at the
// bottom-right corner of the screen; window_paint, like every screen
// operation, does not.
void paint_cells(uint8_t row, uint8_t col, int count, uint8_t attr, bool stop_at_screen_end) {
    int index = row * kScreenCols + col;
    for (int i = 0; i < count; ++i, ++index) {
        if (stop_at_screen_end && index >= kScreenRows * kScreenCols) return;
        uint8_t r = static_cast<uint8_t>(index / kScreenCols), c = static_cast<uint8_t>(index % kScreenCols);
        screen_put_cell(r, c, cell_make(screen_get_cell(r, c) & 0xFF, attr));
    }
}

void paint_shadow(uint8_t row, uint8_t col, int count) { paint_cells(row, col, count, kWindowShadowAttr, true); }

// One frame line: a left character, `inner` middle characters, a right character.
void draw_line(uint8_t row, uint8_t left, int inner, uint8_t first, uint8_t middle, uint8_t last, uint8_t attr) {
    screen_put_cell(row, left, cell_make(first, attr));
    for (int i = 1; i <= inner; ++i) screen_put_cell(row, static_cast<uint8_t>(left + i), cell_make(middle, attr));
    screen_put_cell(row, static_cast<uint8_t>(left + inner + 1), cell_make(last, attr));
}

uint8_t window_row(const WindowFrame& window, int row) { return static_cast<uint8_t>(window.top + row); }
uint8_t window_col(const WindowFrame& window, int col) { return static_cast<uint8_t>(window.left + col); }

}  // namespace

void window_draw(const WindowFrame& window) {
    const FrameChars& frame = frame_chars(window.frame_style);
    uint8_t attr = window.attribute & 0xFF;
    uint8_t top = static_cast<uint8_t>(window.top), left = static_cast<uint8_t>(window.left);
    uint8_t bottom = static_cast<uint8_t>(window.bottom), right = static_cast<uint8_t>(window.right);
    uint8_t inner_height = static_cast<uint8_t>(window.bottom - window.top - 1);
    uint8_t inner_width = static_cast<uint8_t>(window.right - window.left - 1);
    uint8_t shadow_col = static_cast<uint8_t>(right + 1);

    draw_line(top, left, inner_width, frame.top_left, frame.horizontal, frame.top_right, attr);
    for (int i = 1; i <= inner_height; ++i) {
        uint8_t row = static_cast<uint8_t>(top + i);
        draw_line(row, left, inner_width, frame.vertical, ' ', frame.vertical, attr);
        paint_shadow(row, shadow_col, 2);
    }
    draw_line(bottom, left, inner_width, frame.bottom_left, frame.horizontal, frame.bottom_right, attr);
    paint_shadow(bottom, shadow_col, 2);
    paint_shadow(static_cast<uint8_t>(bottom + 1), static_cast<uint8_t>(left + 2), inner_width + 2);
}

void window_put_text(const WindowFrame& window, int row, int col, const char* text, uint8_t attr) {
    window_put_count(window, row, col, text, attr, text_length(text));
}

void window_put_count(const WindowFrame& window, int row, int col, const char* text, uint8_t attr, int count) {
    if (count <= 0) return;
    screen_put_count(window_row(window, row), window_col(window, col), count, text, attr);
}

void window_paint(const WindowFrame& window, int row, int col, int count, uint8_t attr) {
    paint_cells(window_row(window, row), window_col(window, col), count, attr, false);
}
