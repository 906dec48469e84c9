// Back/front diff rendering of page 0. Coordinates are PC rows and columns
// from 0; the terminal's CUP counts from 1. The PC screen is the terminal's
// top-left 80 x 25, clipped to the terminal's size. Cells are indexed
// row * 80 + col; their bytes in page 0 are at twice that.
//
// A frame is composed as several candidates and the shortest is sent: the
// diff against what the terminal is known to show; when that is long, the
// diff after erasing the rows that gain from it, and after each way of
// scrolling that fits; every cell painted afresh; and, where erasing to the
// end of the screen is allowed, a clear in the commonest blank followed by
// the cells that differ from it. The last two need every cell of the clip
// to be ours.
#include "platform/terminal/renderer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/frame_path.h"
#include "platform/pc/cp437.h"
#include "platform/terminal/cell_scan.h"
#include "platform/terminal/column_shift.h"
#include "platform/terminal/paint_estimate.h"
#include "platform/terminal/row_band.h"
#include "platform/terminal/sequence_size.h"

using namespace cell_scan;
using namespace render_size;

namespace {

// Longest run of unchanged cells worth rewriting instead of moving over it.
constexpr int kMaxGap = 12;
// A diff shorter than this cannot lose to a repaint of the whole screen:
// the other candidates are only composed above it.
constexpr std::size_t kSmallDiff = 200;

// ANSI colour number of each PC colour 0-7 (PC blue is 1, ANSI blue is 4).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA palette of the 16 text colours (brown is dark yellow, not olive).
constexpr uint32_t kVgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Writes a number's digits at `at`; answers the end. Sequences are made in
// a small buffer and appended once: a frame sends hundreds of them.
BATKIT_FRAME_PATH char* put_number(char* at, int value) {
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (value < 0) *at++ = '-';
    int count = 1;
    for (unsigned rest = magnitude; rest >= 10; rest /= 10) ++count;
    char* end = at + count;
    do *--end = static_cast<char>('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    return at + count;
}

void append_number(std::string& out, int value) {
    char buffer[12];
    out.append(buffer, static_cast<std::size_t>(put_number(buffer, value) - buffer));
}

// CSI with one number (omitted when it is the default 1) and a final byte.
BATKIT_FRAME_PATH void append_csi(std::string& out, int n, char final_byte) {
    char buffer[16];
    buffer[0] = '\x1b', buffer[1] = '[';
    char* end = n != 1 ? put_number(buffer + 2, n) : buffer + 2;
    *end++ = final_byte;
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

BATKIT_FRAME_PATH void cursor_to(std::string& out, int row, int col) {
    char buffer[32];
    buffer[0] = '\x1b', buffer[1] = '[';
    char* end = buffer + 2;
    if (row != 0 || col != 0) end = put_number(end, row + 1);
    if (col != 0) {
        *end++ = ';';
        end = put_number(end, col + 1);
    }
    *end++ = 'H';
    out.append(buffer, static_cast<std::size_t>(end - buffer));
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

bool cursor_visible(const RenderFrame& f, int rows, int cols) {
    return !(f.cursor_start & 0x20) && f.cursor_row < std::min(kRows, rows) && f.cursor_col < std::min(kCols, cols);
}

bool same_cursor(const RenderFrame& a, const RenderFrame& b) {
    return a.cursor_row == b.cursor_row && a.cursor_col == b.cursor_col && a.cursor_start == b.cursor_start &&
           a.cursor_end == b.cursor_end;
}

bool same_cell(const uint8_t* a, const uint8_t* b, int cell) {
    return a[cell * 2] == b[cell * 2] && a[cell * 2 + 1] == b[cell * 2 + 1];
}

// Do the eight cells from `cell` on need nothing because the terminal is
// known to show each of them as the frame has it? Two words compared.
bool eight_known_same(const uint8_t* shown, const uint8_t* known, const uint8_t* next, int cell) {
    constexpr uint64_t kAllKnown = 0x0101010101010101;
    uint64_t known_word;
    std::memcpy(&known_word, known + cell, 8);
    return known_word == kAllKnown && std::memcmp(shown + cell * 2, next + cell * 2, 16) == 0;
}

// Is any of the count marks (0 or 1 each, count a multiple of 8) set in
// `marks` and clear in `known`? Eight marks a step.
bool any_unknown(const uint8_t* marks, const uint8_t* known, int count) {
    for (int at = 0; at < count; at += 8) {
        uint64_t mark_word, known_word;
        std::memcpy(&mark_word, marks + at, 8);
        std::memcpy(&known_word, known + at, 8);
        if (mark_word & ~known_word) return true;
    }
    return false;
}

// A row with nothing to paint: it shows what the frame has byte for byte,
// and every cell of it that is the run's own is known. Most rows of an
// animation frame are, and this answers for them in a few compares.
BATKIT_FRAME_PATH bool row_settled(const uint8_t* shown, const uint8_t* known, const uint8_t* next, const uint8_t* ours, int row) {
    int first = row * kCols;
    return std::memcmp(shown + first * 2, next + first * 2, kCols * 2) == 0 &&
           !any_unknown(ours + first, known + first, kCols);
}

}  // namespace

bool RenderGlyphs::set(uint8_t code, std::string_view bytes) {
    if (bytes.size() > kMaxBytes) return false;
    Glyph& glyph = glyphs_[code];
    std::memcpy(glyph.bytes, bytes.data(), bytes.size());
    glyph.size = static_cast<uint8_t>(bytes.size());
    return true;
}

RenderGlyphs render_glyphs_utf8() {
    RenderGlyphs glyphs;
    for (int code = 0; code < 256; ++code) {
        char utf8[4];
        std::size_t size = unicode_to_utf8(cp437_to_unicode(static_cast<uint8_t>(code)), utf8);
        glyphs.set(static_cast<uint8_t>(code), {utf8, size});  // three bytes at most
    }
    return glyphs;
}

int renderer_cursor_shape(uint8_t start, uint8_t end) {
    int s = start & 0x1F, e = end & 0x1F;
    return s <= e / 2 ? 1 : 3;  // blinking block, blinking underline
}

Renderer::Renderer(ColorDepth depth) : Renderer(RenderCaps{depth}) {}

Renderer::Renderer(const RenderCaps& caps, RenderGlyphs glyphs) : caps_(caps), glyphs_(std::move(glyphs)) {
    for (int color = -1; color < 16; ++color) {
        for (int layer = 0; layer < 2; ++layer) {
            std::string params;
            append_color(params, caps_.depth, color, layer == 0 ? 30 : 40);
            params += ';';
            ColorParams& made = color_params_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(color + 1)];
            std::memcpy(made.text, params.data(), params.size());
            made.size = static_cast<uint8_t>(params.size());
        }
    }
    refresh_pens();
}

void Renderer::start(const RenderFrame& shown, bool read_back) {
    last_ = shown;
    read_back_ = read_back;
    known_.fill(read_back ? 1 : 0);
    mono_ = shown.mono;
    blink_ = shown.blink;
    if (mono_ != pens_mono_ || blink_ != pens_blink_) refresh_pens();  // made for these modes already
    started_ = true;
    settled_ = false;
}

BATKIT_FRAME_PATH void Renderer::written_marks(const uint8_t* __restrict written, uint8_t* __restrict ours, int count) {
    for (int cell = 0; cell < count; ++cell) ours[cell] = written[cell] != 0;  // a few vector steps a row
}

void Renderer::resize(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows != rows_ || cols != cols_) invalidate();
    rows_ = rows;
    cols_ = cols;
}

RenderPen Renderer::compute_pen(uint8_t attr) const {
    RenderPen pen;
    if (attr == default_attr_) return pen;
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
    if (!caps_.bright) {
        // Eight colours: a bright foreground is the bold one; a bright
        // background shows through blink where the terminal has it.
        pen.intense = pen.fg & 0x08;
        pen.fg &= 0x07;
        if (pen.bg & 0x08) pen.blink = caps_.blink;
        pen.bg &= 0x07;
    }
    return pen;
}

// Pens and erasable blanks of every attribute, for the mode the frames are
// in: a frame looks them up for each cell, more than once per candidate.
void Renderer::refresh_pens() {
    for (int attr = 0; attr < 256; ++attr) pens_[attr] = compute_pen(static_cast<uint8_t>(attr));
    refresh_erasable_blanks();
    pens_mono_ = mono_;
    pens_blink_ = blink_;
}

void Renderer::refresh_erasable_blanks() {
    for (int attr = 0; attr < 256; ++attr) {
        const RenderPen& pen = pens_[attr];
        erasable_blank_[attr] = !pen.underline && !pen.reverse && !(caps_.erase_plain_only && !(pen == pens_[0x07])) &&
                                (caps_.bce || pen.bg < 0);
    }
}

// Of the pens, only those of the attribute shown as default before and now
// change (where the table is made for the frames' modes already).
void Renderer::show_as_default(uint8_t attr) {
    int before = default_attr_;
    default_attr_ = attr;
    settled_ = false;
    if (mono_ != pens_mono_ || blink_ != pens_blink_) {
        refresh_pens();
        return;
    }
    if (before >= 0) pens_[before] = compute_pen(static_cast<uint8_t>(before));
    pens_[attr] = compute_pen(attr);
    refresh_erasable_blanks();
}

// Sends only the SGR parameters that differ from the pen the terminal has.
BATKIT_FRAME_PATH void Renderer::pen_switch(const RenderPen& pen, Emitter& e, std::string& out) const {
    if (e.pen_known && pen == e.pen) return;
    RenderPen from = e.pen_known ? e.pen : RenderPen{};
    // Parameters, each followed by ';' (the last one dropped): at most
    // "0;22;24;25;27;38;2;255;255;255;48;2;255;255;255;".
    char params[64];
    std::size_t length = 0;
    auto add = [&](const char* text, std::size_t size) {
        std::memcpy(params + length, text, size);
        length += size;
    };
    if (!e.pen_known) add("0;", 2);
    auto flag = [&](bool now, bool before, const char* on, const char* off) {
        if (now != before) add(now ? on : off, std::strlen(now ? on : off));
    };
    flag(pen.intense, from.intense, "1;", "22;");
    flag(pen.underline, from.underline, "4;", "24;");
    flag(pen.blink, from.blink, "5;", "25;");
    flag(pen.reverse, from.reverse, "7;", "27;");
    if (pen.fg != from.fg) add(color_params_[0][pen.fg + 1].text, color_params_[0][pen.fg + 1].size);
    if (pen.bg != from.bg) add(color_params_[1][pen.bg + 1].text, color_params_[1][pen.bg + 1].size);
    --length;
    out += "\x1b[";
    if (!(length == 1 && params[0] == '0')) out.append(params, length);  // CSI m is SGR 0
    out += 'm';
    e.pen = pen;
    e.pen_known = true;
}

// The bytes of a pen switch from the emitter's pen, without making them.
BATKIT_FRAME_PATH std::size_t Renderer::pen_switch_size(const RenderPen& pen, const Emitter& e) const {
    if (e.pen_known && pen == e.pen) return 0;
    RenderPen from = e.pen_known ? e.pen : RenderPen{};
    std::size_t length = e.pen_known ? 0 : 2;  // "0;"
    auto flag = [&](bool now, bool before, std::size_t on, std::size_t off) {
        if (now != before) length += now ? on : off;
    };
    flag(pen.intense, from.intense, 2, 3);
    flag(pen.underline, from.underline, 2, 3);
    flag(pen.blink, from.blink, 2, 3);
    flag(pen.reverse, from.reverse, 2, 3);
    if (pen.fg != from.fg) length += color_params_[0][pen.fg + 1].size;
    if (pen.bg != from.bg) length += color_params_[1][pen.bg + 1].size;
    --length;  // the last ';'
    return length == 1 && !e.pen_known ? 3 : 3 + length;  // CSI m alone is SGR 0
}

// Moves the terminal's cursor to (row, col) by the shortest bytes, counting
// the colour switch the next cell needs after it: a rewrite of the unchanged
// cells in between leaves a different pen than a cursor move does. The
// sizes of the moves are worked out first; only the one taken is made.
BATKIT_FRAME_PATH void Renderer::move_to(const RenderFrame& f, const Basis& basis, int row, int col, const RenderPen& next_pen,
                       Emitter& e, std::string& out) const {
    if (e.at_row == row && e.at_col == col) return;
    // To the start of this row or the next: CR or CR LF, shorter than any
    // other way, with no gap before it to rewrite. (The next row is never
    // below the terminal's last: row is on the screen.)
    if (col == 0 && e.at_row >= 0 && (row == e.at_row || row == e.at_row + 1)) {
        out.append(row == e.at_row ? "\r" : "\r\n");
        e.at_row = row;
        e.at_col = 0;
        return;
    }
    int gap = col - e.at_col;
    bool may_rewrite = e.at_row == row && e.at_col >= 0 && gap > 0 && gap <= kMaxGap;
    enum class Move { kPosition, kBack, kColumns } move = Move::kPosition;
    std::size_t size = cursor_to_size(row, col);
    if (e.at_row == row && e.at_col >= 0) {
        std::size_t relative = col == e.at_col - 1 ? 1 : csi_size(std::abs(col - e.at_col));
        if (relative < size) move = col == e.at_col - 1 ? Move::kBack : Move::kColumns, size = relative;
    }
    if (may_rewrite && rewrite_gap(f, basis, row, col, next_pen, size + pen_switch_size(next_pen, e), e, out)) return;
    switch (move) {
        case Move::kPosition: cursor_to(out, row, col); break;
        case Move::kBack: out += '\b'; break;
        case Move::kColumns: append_csi(out, std::abs(col - e.at_col), col > e.at_col ? 'C' : 'D'); break;
    }
    e.at_row = row;
    e.at_col = col;
}

// Moves over a short gap of cells the terminal is known to show as they
// should be by rewriting them, where that costs less than move_cost.
BATKIT_FRAME_PATH bool Renderer::rewrite_gap(const RenderFrame& f, const Basis& basis, int row, int col, const RenderPen& next_pen,
                           std::size_t move_cost, Emitter& e, std::string& out) const {
    // The cursor is on the row, at most kMaxGap cells before col (move_to
    // asks only then). Each cell rewritten takes a byte at least.
    if (static_cast<std::size_t>(col - e.at_col) >= move_cost) return false;
    for (int c = e.at_col; c < col; ++c) {
        int cell = row * kCols + c;
        if (!basis.known[cell] || !same_cell(basis.cells, f.cells, cell)) return false;
    }
    Emitter rewrite = e;
    std::string bytes;
    for (int c = e.at_col; c < col; ++c) {
        int cell = row * kCols + c;
        uint8_t attr = f.cells[cell * 2 + 1];
        pen_switch(pen_for(attr), rewrite, bytes);
        bytes += glyphs_[mono_ && mono_invisible(attr) ? ' ' : f.cells[cell * 2]];
        if (bytes.size() >= move_cost) return false;
    }
    if (bytes.size() + pen_switch_size(next_pen, rewrite) >= move_cost) return false;
    out += bytes;
    e = rewrite;
    e.at_col = col;
    return true;
}

// Paints the cell at (row, col) and, with REP, the cells after it up to
// last_col that repeat it. Answers the column after the last one painted.
BATKIT_FRAME_PATH int Renderer::paint_cell(const RenderFrame& f, const Basis& basis, int row, int col, int last_col, Emitter& e,
                         std::string& out) const {
    int cell = row * kCols + col;
    uint8_t ch = f.cells[cell * 2], attr = f.cells[cell * 2 + 1];
    RenderPen pen = pen_for(attr);
    move_to(f, basis, row, col, pen, e, out);
    pen_switch(pen, e, out);
    std::string_view glyph = glyphs_[mono_ && mono_invisible(attr) ? ' ' : ch];
    out += glyph;
    int end = col + 1;
    if (can_repeat(glyph)) {
        int repeat = 0;
        while (col + repeat + 1 <= last_col && f.cells[(cell + repeat + 1) * 2] == ch && f.cells[(cell + repeat + 1) * 2 + 1] == attr)
            ++repeat;
        if (repeat > 0 && csi_size(repeat) < glyph.size() * static_cast<std::size_t>(repeat)) {
            append_csi(out, repeat, 'b');
            end = col + repeat + 1;
        }
    }
    e.at_row = row;
    // In the terminal's last column the cursor waits to wrap: its place is
    // unknown. After a REP that ends next to the margin some terminals
    // (libvterm) wrap the next character early: treat that place as unknown too.
    e.at_col = end < cols_ && !(end > col + 1 && end == cols_ - 1) ? end : -1;
    return end;
}

// Erases from (row, col) where that is cheaper than painting: to the end of
// the screen, of the line, or a run of cells. Every cell erased must be ours
// and show the same blank. Sets *next to the first cell not yet settled.
BATKIT_FRAME_PATH bool Renderer::erase_here(const RenderFrame& f, const Basis& basis, const uint8_t* ours, int row, int col,
                          Emitter& e, std::string& out, int* next) const {
    int cell = row * kCols + col;
    uint8_t ch = f.cells[cell * 2], attr = f.cells[cell * 2 + 1];
    if (!erasable(ch, attr)) return false;
    RenderPen pen = pen_for(attr);
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    // Cells from here on that an erase may cover, and how many of them need paint.
    auto covers = [&](int c) {
        uint8_t c_ch = f.cells[c * 2], c_attr = f.cells[c * 2 + 1];
        bool ours_or_known = ours[c] || (basis.known[c] && same_cell(basis.cells, f.cells, c));
        return ours_or_known && erasable(c_ch, c_attr) && (c_attr == attr || pen_for(c_attr) == pen);
    };
    auto needs = [&](int c) { return ours[c] && !(basis.known[c] && same_cell(basis.cells, f.cells, c)); };

    int line_end = row * kCols + cols;
    int run = 0, run_need = 0, last_need = 0;
    while (cell + run < line_end && covers(cell + run)) {
        if (needs(cell + run)) ++run_need, last_need = run + 1;
        ++run;
    }
    bool to_line_end = cell + run == line_end && cols_ <= kCols;
    bool to_screen_end = false;
    int screen_need = run_need;
    if (to_line_end && rows_ <= kRows) {
        to_screen_end = true;
        for (int c = line_end; c < rows * kCols && to_screen_end; ++c) {
            if (c % kCols >= cols) continue;
            to_screen_end = covers(c);
            if (needs(c)) ++screen_need;
        }
        if (cols < kCols) to_screen_end = false;  // rows shorter than the PC's: ED would leave them alone anyway
    }
    // An erase pays only where it takes the place of more cells than its
    // own bytes: weighed before anything is made (most blanks of a frame
    // are single spaces between words).
    enum class Erase { kScreen, kLine, kCells } erase;
    int need = run_need;
    if (to_screen_end && screen_need > run_need) erase = Erase::kScreen, need = screen_need;
    else if (to_line_end) erase = Erase::kLine;
    else if (caps_.ech && last_need > 0) erase = Erase::kCells;
    else return false;
    std::size_t size = erase == Erase::kCells ? csi_size(last_need) : 3;  // CSI J and CSI K are 3 bytes
    if (static_cast<std::size_t>(need) <= size) return false;
    move_to(f, basis, row, col, pen, e, out);
    pen_switch(pen, e, out);
    switch (erase) {
        case Erase::kScreen: out += "\x1b[J", *next = rows * kCols; break;
        case Erase::kLine: out += "\x1b[K", *next = line_end; break;
        case Erase::kCells: append_csi(out, last_need, 'X'), *next = cell + last_need; break;
    }
    return true;
}

// Paints every cell of the clip that is ours and not known to show what the
// frame has, with the cheapest moves, erases and repeats.
BATKIT_FRAME_PATH void Renderer::compose(const RenderFrame& f, const Basis& basis, const uint8_t* ours, Emitter& e,
                       std::string& out, std::size_t limit, uint32_t look) const {
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    auto needs = [&](int c) { return ours[c] && !(basis.known[c] && same_cell(basis.cells, f.cells, c)); };
    int cell = 0;
    while (cell < rows * kCols) {
        int row = cell / kCols, col = cell % kCols;
        if (col == 0 && out.size() >= limit) return;
        if (col == 0 && !(look >> row & 1)) {
            cell += kCols;
            continue;
        }
        // The next cell of this row that needs paint, or the next row: over
        // cells not ours to the next that is, over those known to show the
        // frame eight at a time.
        int row_end = row * kCols + cols;
        while (cell < row_end && !needs(cell)) {
            if (!ours[cell]) {
                cell = first_set(ours, cell, row_end);
                continue;
            }
            bool eight = cell + 8 <= row_end && eight_known_same(basis.cells, basis.known, f.cells, cell);
            cell += eight ? 8 : 1;
        }
        if (cell >= row_end) {
            cell = (row + 1) * kCols;
            continue;
        }
        col = cell - row * kCols;
        int next = 0;
        if (erase_here(f, basis, ours, row, col, e, out, &next)) {
            cell = next;
            continue;
        }
        // The last cell of this row that a REP may cover: up to the last one
        // that needs paint, over cells known to show the same. Only looked
        // for where a REP can start: the next cell repeats this one.
        int last_col = col;
        bool repeats = col + 1 < cols && same_cell(f.cells + 2, f.cells, cell);
        while (caps_.rep && repeats && last_col + 1 < cols) {
            int c = row * kCols + last_col + 1;
            if (!(needs(c) || (basis.known[c] && same_cell(basis.cells, f.cells, c)))) break;
            ++last_col;
        }
        while (last_col > col && !needs(row * kCols + last_col)) --last_col;
        cell = row * kCols + paint_cell(f, basis, row, col, last_col, e, out);
        cell = paint_in_place(f, basis, ours, row, cell, e, out);
    }
}

// Paints on from `cell` while each cell needs paint and would go out as its
// glyph alone: the cursor is there, the pen is right, and no erase or
// repeat could start at it. The same bytes the loop above sends for such
// cells, without weighing each one's other ways again (a marquee's rows are
// long runs of them). Answers the cell it stopped at.
BATKIT_FRAME_PATH int Renderer::paint_in_place(const RenderFrame& f, const Basis& basis, const uint8_t* ours, int row, int cell,
                             Emitter& e, std::string& out) const {
    if (!e.pen_known || e.at_row != row) return cell;
    int cols = std::min(kCols, cols_);
    int row_end = row * kCols + cols;
    // The glyphs go out in one append; each is copied as its whole slot.
    char glyphs[kCols * RenderGlyphs::kMaxBytes + RenderGlyphs::kMaxBytes];
    std::size_t length = 0;
    int pen_attr = -1;  // an attribute known to take the pen the terminal has
    while (cell < row_end && e.at_col == cell - row * kCols) {
        uint8_t ch = f.cells[cell * 2], attr = f.cells[cell * 2 + 1];
        bool needs = ours[cell] && !(basis.known[cell] && same_cell(basis.cells, f.cells, cell));
        if (!needs) break;
        // A blank followed by a cell that is not one (a space between
        // words) goes out as its glyph too: an erase of one cell never pays.
        if (erasable(ch, attr) && !(cell + 1 < row_end && !erasable(f.cells[cell * 2 + 2], f.cells[cell * 2 + 3]))) break;
        if (attr != pen_attr && !(pen_for(attr) == e.pen)) break;
        pen_attr = attr;
        int col = cell - row * kCols;
        std::string_view glyph = glyphs_[mono_ && mono_invisible(attr) ? ' ' : ch];
        if (col + 1 < cols && same_cell(f.cells + 2, f.cells, cell) && can_repeat(glyph)) break;
        std::memcpy(glyphs + length, glyph.data(), RenderGlyphs::kMaxBytes);
        length += glyph.size();
        e.at_col = col + 1 < cols_ ? col + 1 : -1;
        ++cell;
    }
    if (length > 0) out.append(glyphs, length);
    return cell;
}

// Does the cell at col of a row show as the frame has it once the row is
// erased in attr? (Past the clip counts as shown: nothing paints there.)
bool Renderer::shows_erased(const uint8_t* next_row, int col, int cols, int attr) const {
    return col >= cols || (next_row[col * 2 + 1] == attr && erasable(next_row[col * 2], next_row[col * 2 + 1]));
}

// The colour to erase a row in before painting it, where that is shorter;
// -1 where it is not. A row whose blanks that need paint sit between other
// cells (every other column) takes them all from one erase of the line,
// and only the rest is painted. Every cell of the row must be ours. Rows
// are weighed each on its own: erasing one changes no other's answer.
BATKIT_FRAME_PATH int Renderer::row_erase_attr(const RenderFrame& f, const uint8_t* ours, const uint8_t* cells, const uint8_t* known,
                             int row) const {
    int cols = std::min(kCols, cols_);
    int first = row * kCols;
    const uint8_t* next_row = f.cells + first * 2;
    if (std::memchr(ours + first, 0, static_cast<std::size_t>(cols)) != nullptr) return -1;
    if (row_settled(cells, known, f.cells, ours, row)) return -1;  // no blank of it needs paint
    auto shown = [&](int col) { return col >= cols || (known[first + col] && same_cell(cells, f.cells, first + col)); };
    // The colour of the first blank that needs paint: an erase in it.
    int blank_attr = -1;
    for (int col = 0; col < cols && blank_attr < 0; ++col)
        if (erasable(next_row[col * 2], next_row[col * 2 + 1]) && !shown(col)) blank_attr = next_row[col * 2 + 1];
    if (blank_attr < 0) return -1;
    auto erased_shows = [&](int col) { return shows_erased(next_row, col, cols, blank_attr); };
    constexpr int kEraseCost = 6 + 3 + 8;  // a move to the row, EL, a colour switch
    if (erase_gains_at_most(next_row, cols, shown, erased_shows) <= kEraseCost) return -1;
    int now = 0, erased = 0;
    paint_estimates(next_row, shown, erased_shows, &now, &erased);
    return kEraseCost + erased < now ? blank_attr : -1;
}

// What the erase of a row can gain at most on the estimates, where each
// blank it saves painting sits alone between cells painted either way, or
// between one and an end of the row (the spaces between the words of a
// marquee); INT_MAX where one does not. Such a blank costs, painted, its
// byte and the colour switches on each side; skipped, the byte of a move
// over it and a switch between its neighbours. The erase paints no fewer of
// the other cells, so the estimate with it is lower than the one without
// by the sum of those differences at most. Looks at the blanks alone,
// where the estimates weigh every cell.
template <typename Shown, typename ErasedShows>
BATKIT_FRAME_PATH int Renderer::erase_gains_at_most(const uint8_t* next_row, int cols, Shown shown,
                                                    ErasedShows erased_shows) const {
    auto painted_either_way = [&](int col) { return !shown(col) && !erased_shows(col); };
    auto switch_size = [&](int from, int to) {
        return next_row[from * 2 + 1] != next_row[to * 2 + 1] ? PaintEstimate::kColorSwitch : 0;
    };
    int gain = 0;
    for (int col = 0; col < cols; ++col) {
        uint8_t ch = next_row[col * 2];
        if ((ch != ' ' && ch != 0 && !mono_) || !erased_shows(col) || shown(col)) continue;
        bool first = col == 0, last = col + 1 >= cols;
        if ((first && last) || (!first && !painted_either_way(col - 1)) || (!last && !painted_either_way(col + 1)))
            return INT_MAX;
        // At an end of the row the blank is the first or the last cell
        // painted: a byte more, and only the switch on its inner side.
        if (first) gain += 1 + switch_size(col, col + 1);
        else if (last) gain += 1 + switch_size(col - 1, col);
        else gain += switch_size(col - 1, col) + switch_size(col, col + 1) - switch_size(col - 1, col + 1);
    }
    return gain;
}

// Erases the rows that gain from it (row_erase_attr) before they are
// painted. The clear of the whole screen does this for every row at once;
// this does it for the rows that gain. The rows erased are marked in cells
// and known as the terminal shows them.
void Renderer::erase_rows_first(const RenderFrame& f, const uint8_t* ours, uint8_t* cells, uint8_t* known,
                                Emitter& e, std::string& out) const {
    if (cols_ > kCols) return;  // an erase of the line would reach past the PC screen
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    for (int row = 0; row < rows; ++row) {
        int blank_attr = row_erase_attr(f, ours, cells, known, row);
        if (blank_attr < 0) continue;
        int first = row * kCols;
        const uint8_t* next_row = f.cells + first * 2;
        RenderPen pen = pen_for(static_cast<uint8_t>(blank_attr));
        move_to(f, {cells, known}, row, 0, pen, e, out);
        pen_switch(pen, e, out);
        out += "\x1b[K";
        for (int col = 0; col < cols; ++col) {
            int cell = first + col;
            cells[cell * 2] = shows_erased(next_row, col, cols, blank_attr) ? next_row[col * 2] : ' ';
            cells[cell * 2 + 1] = static_cast<uint8_t>(blank_attr);
            known[cell] = 1;
        }
    }
}

// Every cell that is ours afresh, and (when every cell is ours) a clear in
// the commonest blank followed by what differs from it: each composed only
// where it could be shorter than the best so far, and kept where it is.
BATKIT_FRAME_PATH void Renderer::try_fresh(const RenderFrame& frame, const uint8_t* ours, bool all_ours, std::string& best,
                         Emitter& best_emitter) const {
    // Where no cell is known and the cursor and pen are not either, the
    // diff already is a repaint.
    bool diff_is_repaint = std::memchr(known_.data(), 1, kRenderCells) == nullptr && !emitter_.pen_known &&
                           emitter_.at_row < 0;
    if (!diff_is_repaint && best.size() > repaint_lower_bound(frame, ours)) {
        static const std::array<uint8_t, kRenderCells> kNone{};
        Emitter fresh;
        std::string& repaint = candidate_;
        repaint.clear();
        compose(frame, {frame.cells, kNone.data()}, ours, fresh, repaint, best.size());
        if (repaint.size() < best.size()) best.swap(repaint), best_emitter = fresh;
    }
    // CSI H, a pen and CSI J (9 bytes at least) come before the paint, and
    // leave it at the first row with a pen: 6 of the bound's bytes it may
    // not need.
    if (!all_ours || rows_ > kRows || cols_ != kCols || best.size() <= clear_and_paint_lower_bound(frame, ours) + 3)
        return;
    int counts[256] = {};
    for (int cell = 0; cell < kRenderCells; ++cell)
        if (erasable(frame.cells[cell * 2], frame.cells[cell * 2 + 1])) ++counts[frame.cells[cell * 2 + 1]];
    int blank_attr = static_cast<int>(std::max_element(counts, counts + 256) - counts);
    if (counts[blank_attr] == 0) return;
    uint8_t cleared[4000];
    for (int cell = 0; cell < kRenderCells; ++cell) {
        // Blanks of that colour match whatever their character (0 or space).
        bool same_blank = frame.cells[cell * 2 + 1] == blank_attr && erasable(frame.cells[cell * 2], frame.cells[cell * 2 + 1]);
        cleared[cell * 2] = same_blank ? frame.cells[cell * 2] : ' ';
        cleared[cell * 2 + 1] = static_cast<uint8_t>(blank_attr);
    }
    static const std::array<uint8_t, kRenderCells> kAll = RenderFrame::all_written();
    Emitter clear;
    std::string& bytes = candidate_;
    bytes.assign("\x1b[H");
    clear.at_row = clear.at_col = 0;
    pen_switch(pen_for(static_cast<uint8_t>(blank_attr)), clear, bytes);
    bytes += "\x1b[J";
    compose(frame, {cleared, kAll.data()}, ours, clear, bytes, best.size());
    if (bytes.size() < best.size()) best.swap(bytes), best_emitter = clear;
}

// The diff after erasing the rows that gain from it, kept when shorter than best.
BATKIT_FRAME_PATH void Renderer::try_erased_rows(const RenderFrame& f, const uint8_t* ours, std::string& best,
                               Emitter& best_emitter) const {
    // Weighed first on the screen as it is, so that a frame no erase helps
    // (most of them) copies nothing.
    if (cols_ > kCols) return;
    int rows = std::min(kRows, rows_), row = 0;
    while (row < rows && row_erase_attr(f, ours, last_.cells, known_.data(), row) < 0) ++row;
    if (row == rows) return;
    uint8_t cells[4000];
    std::memcpy(cells, last_.cells, sizeof cells);
    std::array<uint8_t, kRenderCells> known = known_;
    Emitter e = emitter_;
    std::string& bytes = candidate_;
    bytes.clear();
    erase_rows_first(f, ours, cells, known.data(), e, bytes);
    if (bytes.empty()) return;
    compose(f, {cells, known.data()}, ours, e, bytes, best.size());
    if (bytes.size() < best.size()) best.swap(bytes), best_emitter = e;
}

// The diff after scrolling the blocks that moved as a whole, kept when
// shorter than best. A block of fewer rows than the screen scrolls inside a
// scroll region, one of fewer columns inside the terminal's left and right
// margins; both are set for it and reset after.
void Renderer::try_shifts(const RenderFrame& f, const uint8_t* ours, const std::vector<BlockShift>& shifts,
                          std::string& best, Emitter& best_emitter) const {
    if (shifts.empty()) return;
    uint8_t cells[4000];
    std::memcpy(cells, last_.cells, sizeof cells);
    std::array<uint8_t, kRenderCells> known = known_;
    Emitter e = emitter_;
    std::string& bytes = candidate_;
    bytes.clear();
    int region_top = 0, region_bottom = rows_ - 1;  // the terminal's whole height until set
    bool margins = false;
    for (const BlockShift& shift : shifts) {
        if (shift.first_row != region_top || shift.last_row != region_bottom) {
            bytes += "\x1b[";
            append_number(bytes, shift.first_row + 1);
            bytes += ';';
            append_number(bytes, shift.last_row + 1);
            bytes += 'r';
            region_top = shift.first_row, region_bottom = shift.last_row;
        }
        bool full_width = shift.first_col == 0 && shift.last_col == kCols - 1 && cols_ == kCols;
        if (!full_width && !margins) bytes += "\x1b[?69h", margins = true;
        pen_switch(pen_for(shift.entering_attr), e, bytes);
        if (margins) {
            bytes += "\x1b[";
            append_number(bytes, shift.first_col + 1);
            bytes += ';';
            append_number(bytes, shift.last_col + 1);
            bytes += 's';
        }
        append_csi(bytes, std::abs(shift.rows), shift.rows > 0 ? 'S' : 'T');
        apply_block_shift(cells, known.data(), shift, erasable(' ', shift.entering_attr));
    }
    if (margins) bytes += "\x1b[s\x1b[?69l";
    if (region_top != 0 || region_bottom != rows_ - 1) bytes += "\x1b[r";
    e.at_row = e.at_col = -1;  // setting a region or margins moves the cursor
    erase_rows_first(f, ours, cells, known.data(), e, bytes);
    compose(f, {cells, known.data()}, ours, e, bytes, best.size());
    if (bytes.size() < best.size()) best.swap(bytes), best_emitter = e;
}

// Scrolls tried before painting: the columns that moved as a whole (inside
// margins where the terminal has them, else the whole width the way most
// of them went), and bands of rows that moved on their own.
BATKIT_FRAME_PATH void Renderer::try_scrolls(const RenderFrame& f, const uint8_t* ours, std::string& best, Emitter& best_emitter) const {
    if (!caps_.scroll || rows_ < kRows || cols_ < kCols) return;
    // Without margins a scroll moves whole rows of the terminal: all of
    // their cells must be the run's own to be painted right again.
    bool rows_ours = cols_ == kCols && std::memchr(ours, 0, kRenderCells) == nullptr;
    if (caps_.margins || rows_ours) {
        std::vector<BlockShift> shifts = find_column_shifts(last_.cells, known_.data(), f.cells, ours, kCols);
        if (caps_.margins) {
            try_shifts(f, ours, shifts, best, best_emitter);
        } else {
            BlockShift whole = widest_shift_as_full_width(shifts);
            if (whole.rows != 0) try_shifts(f, ours, {whole}, best, best_emitter);
        }
    }
    if (rows_ours) try_shifts(f, ours, find_row_bands(last_.cells, known_.data(), f.cells), best, best_emitter);
}

BATKIT_FRAME_PATH void Renderer::cursor_update(const RenderFrame& f, bool moved, std::string& out) {
    bool visible = cursor_visible(f, rows_, cols_);
    int shape = renderer_cursor_shape(f.cursor_start, f.cursor_end);
    Emitter& e = emitter_;
    if (visible && (moved || e.at_row != f.cursor_row || e.at_col != f.cursor_col)) {
        if (e.at_row != f.cursor_row || e.at_col != f.cursor_col) cursor_to(out, f.cursor_row, f.cursor_col);
        e.at_row = f.cursor_row;
        e.at_col = f.cursor_col;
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

// The rows this frame may have changed: only those the frame says, when the
// terminal shows the frame before and nothing has made it unknown since.
BATKIT_FRAME_PATH uint32_t Renderer::rows_to_look(const RenderFrame& frame) const {
    return settled_ && !full_ ? frame.changed_rows & kRenderAllRows : kRenderAllRows;
}

// The cells of the looked-at rows that are ours (written this run, or all
// when read back), and which of those rows are ours as far as the clip.
BATKIT_FRAME_PATH void Renderer::ours_update(const RenderFrame& frame, uint32_t look) {
    static_assert(kCols % 8 == 0, "a row's marks are folded eight at a time");
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    for (int row = 0; row < kRows; ++row) {
        if (!(look >> row & 1)) continue;
        uint8_t* row_ours = ours_.data() + row * kCols;
        if (read_back_) std::memset(row_ours, 1, kCols);
        else written_marks(frame.written.data() + row * kCols, row_ours, kCols);
        uint32_t bit = uint32_t{1} << row;
        bool whole_row = row < rows && std::memchr(row_ours, 0, static_cast<std::size_t>(cols)) == nullptr;
        rows_ours_ = whole_row ? rows_ours_ | bit : rows_ours_ & ~bit;
    }
}

// Does any looked-at cell inside the clip that is ours need paint?
BATKIT_FRAME_PATH bool Renderer::any_change_in(const RenderFrame& frame, uint32_t look) const {
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    for (int row = 0; row < rows; ++row) {
        if (!(look >> row & 1) || row_settled(last_.cells, known_.data(), frame.cells, ours_.data(), row)) continue;
        for (int cell = row * kCols; cell < row * kCols + cols; ++cell)
            if (ours_[cell] && !(known_[cell] && same_cell(last_.cells, frame.cells, cell))) return true;
    }
    return false;
}

// The looked-at cells that are ours inside the clip now show the frame.
BATKIT_FRAME_PATH void Renderer::settle(const RenderFrame& frame, uint32_t look) {
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    for (int row = 0; row < rows; ++row) {
        if (!(look >> row & 1)) continue;
        int first = row * kCols;
        if (rows_ours_ >> row & 1) {
            std::memcpy(last_.cells + first * 2, frame.cells + first * 2, static_cast<std::size_t>(cols) * 2);
            std::memset(known_.data() + first, 1, static_cast<std::size_t>(cols));
            continue;
        }
        // Eight marks a step, and in a step only the marks set: a row partly
        // ours has its cells in short runs.
        for (int cell = first; cell < first + cols; cell += 8) {
            uint64_t marks = load(ours_.data() + cell) & first_bytes_mask(first + cols - cell);
            for (; marks != 0; marks = without_first_nonzero_byte(marks)) {
                int at = cell + first_nonzero_byte(marks);
                known_[at] = 1;
                last_.cells[at * 2] = frame.cells[at * 2];
                last_.cells[at * 2 + 1] = frame.cells[at * 2 + 1];
            }
        }
    }
    last_.cursor_row = frame.cursor_row;
    last_.cursor_col = frame.cursor_col;
    last_.cursor_start = frame.cursor_start;
    last_.cursor_end = frame.cursor_end;
}

BATKIT_FRAME_PATH void Renderer::render(const RenderFrame& frame, std::string& out) {
    if (frame.mono != mono_ || frame.blink != blink_) full_ = true;
    // The terminal shows every cell with bit 7 as the old blink mode drew
    // it (read back, or painted): none of them is known to be right now.
    if (frame.blink != blink_)
        for (int cell = 0; cell < kRenderCells; ++cell)
            if (last_.cells[cell * 2 + 1] & 0x80) known_[cell] = 0;
    mono_ = frame.mono;
    blink_ = frame.blink;
    if (mono_ != pens_mono_ || blink_ != pens_blink_) refresh_pens();
    uint32_t look = rows_to_look(frame);
    if (full_ && painted_) {
        known_.fill(0);
        emitter_ = Emitter{};
        cursor_known_ = false;
    }
    int rows = std::min(kRows, rows_), cols = std::min(kCols, cols_);
    ours_update(frame, look);
    bool all_ours = (rows_ours_ | ~((uint32_t{1} << rows) - 1)) == ~uint32_t{0};
    bool any_change = any_change_in(frame, look);
    // A run that has neither changed a cell nor moved the cursor sends nothing.
    if (!painted_ && started_ && !any_change && same_cursor(frame, last_)) {
        full_ = false;
        settled_ = true;
        return;
    }

    std::string& best = diff_;
    best.clear();
    Emitter best_emitter = emitter_;
    if (any_change) compose(frame, {last_.cells, known_.data()}, ours_.data(), best_emitter, best, SIZE_MAX, look);
    if (best.size() > kSmallDiff && rows > 0 && cols > 0) {
        try_erased_rows(frame, ours_.data(), best, best_emitter);
        try_scrolls(frame, ours_.data(), best, best_emitter);
    }
    if (best.size() > kSmallDiff && rows > 0 && cols > 0) try_fresh(frame, ours_.data(), all_ours, best, best_emitter);
    out += best;
    emitter_ = best_emitter;
    settle(frame, look);
    cursor_update(frame, !best.empty(), out);
    full_ = false;
    painted_ = true;
    settled_ = true;
}

BATKIT_FRAME_PATH void Renderer::finish_bytes(const RenderFrame& frame, std::string& out) const {
    int row = std::min<int>(frame.cursor_row, std::min(kRows, std::max(rows_, 1)) - 1);
    int col = std::min<int>(frame.cursor_col, std::min(kCols, std::max(cols_, 1)) - 1);
    cursor_to(out, row, col);
    out += "\x1b[0m\x1b[?25h\x1b[0 q";
}

void Renderer::finish(const RenderFrame& frame, std::string& out) {
    finish_bytes(frame, out);
    emitter_.pen_known = false;
    cursor_known_ = false;
    settled_ = false;
}
