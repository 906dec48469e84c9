// Back/front diff rendering of page 0. Coordinates are PC rows and columns
// from 0; the terminal's CUP counts from 1. The PC screen is the terminal's
// top-left 80 x 25, clipped to the terminal's size.
#include "renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "../cp437.h"

namespace {

constexpr int kRows = 25, kCols = 80;

// ANSI colour number of each PC colour 0-7 (PC blue is 1, ANSI blue is 4).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA palette of the 16 text colours (brown is dark yellow, not olive).
constexpr uint32_t kVgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void append_number(std::string& out, int value) {
    char buffer[12];
    int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    out.append(buffer, static_cast<std::size_t>(n));
}

void cursor_to(std::string& out, int row, int col) {
    out += "\x1b[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, col + 1);
    out += 'H';
}

// One SGR colour parameter group; base is 30 (foreground) or 40 (background).
void append_color(std::string& out, ColorDepth depth, int color, int base) {
    if (color < 0) {
        append_number(out, base + 9);
        return;
    }
    if (depth == ColorDepth::kVga) {
        uint32_t rgb = kVgaRgb[color];
        append_number(out, base + 8);
        out += ";2;";
        append_number(out, static_cast<int>(rgb >> 16));
        out += ';';
        append_number(out, static_cast<int>(rgb >> 8 & 0xFF));
        out += ';';
        append_number(out, static_cast<int>(rgb & 0xFF));
        return;
    }
    append_number(out, (color < 8 ? base : base + 60) + kAnsiOfPc[color & 7]);
}

// Mode 7 shows nothing for these attributes, whatever the character.
bool mono_invisible(uint8_t attr) { return (attr & 0x77) == 0; }

bool cursor_visible(const RenderFrame& f, int rows, int cols) {
    return !(f.cursor_start & 0x20) && f.cursor_row < std::min(kRows, rows) && f.cursor_col < std::min(kCols, cols);
}

bool same_screen(const RenderFrame& a, const RenderFrame& b) {
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0 && a.cursor_row == b.cursor_row &&
           a.cursor_col == b.cursor_col && a.cursor_start == b.cursor_start && a.cursor_end == b.cursor_end &&
           a.blink == b.blink && a.mono == b.mono;
}

}  // namespace

int renderer_cursor_shape(uint8_t start, uint8_t end) {
    int s = start & 0x1F, e = end & 0x1F;
    return s <= e / 2 ? 1 : 3;  // blinking block, blinking underline
}

void Renderer::start(const RenderFrame& shown) {
    last_ = shown;
    started_ = true;
}

void Renderer::resize(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows != rows_ || cols != cols_) full_ = true;
    rows_ = rows;
    cols_ = cols;
}

RenderPen Renderer::pen_for(uint8_t attr) const {
    RenderPen pen;
    bool high_bit = attr & 0x80;
    if (mono_) {
        if ((attr & 0x77) == 0x70) pen.reverse = true;
        else if (!mono_invisible(attr)) {
            pen.underline = (attr & 0x07) == 0x01;
            pen.intense = attr & 0x08;
        }
        pen.blink = high_bit && blink_ && !mono_invisible(attr);
        return pen;
    }
    pen.fg = attr & 0x0F;
    pen.bg = attr >> 4 & 0x07;
    if (high_bit && blink_) pen.blink = true;
    else if (high_bit) pen.bg |= 0x08;
    return pen;
}

// Sends only the SGR parameters that differ from the pen the terminal has.
void Renderer::pen_switch(const RenderPen& pen, std::string& out) {
    if (pen_known_ && pen == pen_) return;
    RenderPen from = pen_known_ ? pen_ : RenderPen{};
    std::string params = pen_known_ ? "" : "0;";
    auto flag = [&](bool now, bool before, int on, int off) {
        if (now == before) return;
        append_number(params, now ? on : off);
        params += ';';
    };
    flag(pen.intense, from.intense, 1, 22);
    flag(pen.underline, from.underline, 4, 24);
    flag(pen.blink, from.blink, 5, 25);
    flag(pen.reverse, from.reverse, 7, 27);
    if (pen.fg != from.fg) {
        append_color(params, depth_, pen.fg, 30);
        params += ';';
    }
    if (pen.bg != from.bg) {
        append_color(params, depth_, pen.bg, 40);
        params += ';';
    }
    params.pop_back();
    out += "\x1b[";
    out += params;
    out += 'm';
    pen_ = pen;
    pen_known_ = true;
}

void Renderer::paint_cell(int row, int col, uint8_t ch, uint8_t attr, std::string& out) {
    if (row != at_row_ || col != at_col_) cursor_to(out, row, col);
    pen_switch(pen_for(attr), out);
    cp437_append_utf8(out, mono_ && mono_invisible(attr) ? ' ' : ch);
    at_row_ = row;
    // In the terminal's last column the cursor waits to wrap: its place is unknown.
    at_col_ = col + 1 < cols_ ? col + 1 : -1;
}

void Renderer::cursor_update(const RenderFrame& f, bool moved, std::string& out) {
    bool visible = cursor_visible(f, rows_, cols_);
    int shape = renderer_cursor_shape(f.cursor_start, f.cursor_end);
    if (visible && (moved || at_row_ != f.cursor_row || at_col_ != f.cursor_col)) {
        if (at_row_ != f.cursor_row || at_col_ != f.cursor_col) cursor_to(out, f.cursor_row, f.cursor_col);
        at_row_ = f.cursor_row;
        at_col_ = f.cursor_col;
    }
    if (visible && (!cursor_known_ || shape != cursor_shape_)) {
        out += "\x1b[";
        append_number(out, shape);
        out += " q";
        cursor_shape_ = shape;
    }
    if (!cursor_known_ || visible != cursor_visible_) out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_visible_ = visible;
    cursor_known_ = true;
}

void Renderer::render(const RenderFrame& frame, std::string& out) {
    if (!painted_) {
        if (started_ && same_screen(frame, last_)) return;
        full_ = true;
    }
    if (frame.mono != mono_ || frame.blink != blink_) full_ = true;
    mono_ = frame.mono;
    blink_ = frame.blink;
    if (full_) {
        pen_known_ = false;
        cursor_known_ = false;
        at_row_ = at_col_ = -1;
    }
    bool moved = false;
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            std::size_t i = static_cast<std::size_t>(row * kCols + col) * 2;
            if (!full_ && frame.cells[i] == last_.cells[i] && frame.cells[i + 1] == last_.cells[i + 1]) continue;
            paint_cell(row, col, frame.cells[i], frame.cells[i + 1], out);
            moved = true;
        }
    }
    cursor_update(frame, moved, out);
    last_ = frame;
    full_ = false;
    painted_ = true;
}

void Renderer::finish(const RenderFrame& frame, std::string& out) {
    int row = std::min<int>(frame.cursor_row, std::min(kRows, std::max(rows_, 1)) - 1);
    int col = std::min<int>(frame.cursor_col, std::min(kCols, std::max(cols_, 1)) - 1);
    cursor_to(out, row, col);
    out += "\x1b[0m\x1b[?25h\x1b[0 q";
    pen_known_ = false;
    cursor_known_ = false;
}
