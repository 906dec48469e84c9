/*
 * Turns box arguments into a BoxPlan and paints it on the screen. box_parse reads colour, then a
 * character code or frame style, then four corners, all through one moving position, and stores
 * the corners only after all four pass. box_draw hands boxes of at least three rows and columns to
 * window_draw and paints smaller ones cell by cell with their shadow, while box_fill writes plain
 * cells and no shadow.
 */
#include "job/box.h"

#include <utility>

#include "common/number.h"
#include "common/text.h"
#include "common/screen.h"
#include "common/window.h"
#include "job/arguments.h"

namespace skeldon {

namespace {

// The frame characters of the window frame styles, for the pieces of a
// narrow box (wider boxes are drawn by window_draw itself).
struct FramePieces {
    uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};
// Indexed by BoxStyle, so the rows must stay in the order of that enum.
constexpr FramePieces kPieces[4] = {
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
};

// An argument starting with neither D nor S is not used up and is read next as the top row: in
// "/sbox 5 10 8 20" the style is single and top is 5.
uint8_t style_argument(const ArgumentList& list, int* at) {
    const char* text = list.at(*at);
    char first = text[0];
    if (first == 'D' || first == 'd') {
        ++*at;
        return text_same_ignoring_case(text, "ds") ? kBoxDoubleTopBottom : kBoxDouble;
    }
    if (first == 'S' || first == 's') {
        ++*at;
        return text_same_ignoring_case(text, "sd") ? kBoxDoubleSides : kBoxSingle;
    }
    return kBoxSingle;
}

// The piece of a narrow box at (row, col) of the box; 0 for the interior.
uint8_t piece_at(const FramePieces& p, const BoxPlan& box, int row, int col) {
    // Taking top out of bottom and left out of right settles which piece a cell gets when it lies
    // on both edges.
    bool top = row == box.top, bottom = row == box.bottom && !top;
    bool left = col == box.left, right = col == box.right && !left;
    if (top && left) return p.top_left;
    if (top && right) return p.top_right;
    if (bottom && left) return p.bottom_left;
    if (bottom && right) return p.bottom_right;
    if (top || bottom) return p.horizontal;
    if (left || right) return p.vertical;
    return ' ';
}

// Sets the attribute of count cells from (row, col) in screen order, as a
// window's shadow: on past column 79 into the next row, never past the
// bottom-right cell.
void shadow_paint(int row, int col, int count) {
    // One running index does the wrapping: row 3 with col 80 gives 320, which is row 4, column 0.
    for (int index = row * kScreenCols + col, i = 0; i < count; ++i, ++index) {
        if (index >= kScreenRows * kScreenCols) return;
        uint8_t r = static_cast<uint8_t>(index / kScreenCols), c = static_cast<uint8_t>(index % kScreenCols);
        screen_put_cell(r, c, static_cast<uint16_t>(kWindowShadowAttr << 8 | (screen_get_cell(r, c) & 0xFF)));
    }
}

void narrow_box_draw(const BoxPlan& box) {
    const FramePieces& pieces = kPieces[box.style & 3];
    for (int row = box.top; row <= box.bottom; ++row) {
        for (int col = box.left; col <= box.right; ++col)
            screen_put_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col),
                            static_cast<uint16_t>(box.attr << 8 | piece_at(pieces, box, row, col)));
        if (row > box.top) shadow_paint(row, box.right + 1, 2);
    }
    shadow_paint(box.bottom + 1, box.left + 2, box.right - box.left + 1);
}

}  // namespace

int box_parse(const char* const* args, int count, uint8_t top_left, bool with_code, BoxPlan* box) {
    ArgumentList list{args, count};
    int at = 0;
    *box = BoxPlan{};
    box->attr = colour_argument(list, &at, top_left);
    if (with_code) {
        // The code slot is used up whatever it holds, and a number outside 0-255 becomes 1.
        int code = number_parse(list.at(at++));
        box->code = static_cast<uint8_t>(code >= 0 && code <= 255 ? code : 1);
    } else {
        box->style = style_argument(list, &at);
    }
    int corners[4];
    constexpr int kLimits[4] = {kScreenRows, kScreenCols, kScreenRows, kScreenCols};
    for (int i = 0; i < 4; ++i) {
        corners[i] = number_parse(list.at(at++));
        // The mask keeps a refusal apart from the -1 that means success: a corner of -1 answers
        // 255, and column 80 answers 80.
        if (corners[i] < 0 || corners[i] >= kLimits[i]) return corners[i] & 0xFF;
    }
    // Each axis is ordered by itself, so any two opposite corners will do: 10 20 5 30 becomes top
    // 5, left 20, bottom 10, right 30.
    if (corners[0] > corners[2]) std::swap(corners[0], corners[2]);
    if (corners[1] > corners[3]) std::swap(corners[1], corners[3]);
    box->top = static_cast<uint8_t>(corners[0]);
    box->left = static_cast<uint8_t>(corners[1]);
    box->bottom = static_cast<uint8_t>(corners[2]);
    box->right = static_cast<uint8_t>(corners[3]);
    return -1;
}

void box_draw(const BoxPlan& box) {
    if (box.bottom - box.top < 2 || box.right - box.left < 2) {
        narrow_box_draw(box);
        return;
    }
    WindowFrame window{box.top, box.left, box.bottom, box.right, box.style, box.attr};
    window_draw(window);
}

void box_fill(const BoxPlan& box) {
    uint16_t cell = static_cast<uint16_t>(box.attr << 8 | box.code);
    for (int row = box.top; row <= box.bottom; ++row)
        for (int col = box.left; col <= box.right; ++col)
            screen_put_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col), cell);
}

}  // namespace skeldon
