// libvterm's state layer (the parser and the terminal's rules) drives cells
// kept here as PC video memory: each glyph is mapped to its code page 437
// code and the pen to its PC attribute once, when it is written. Rows are
// reached through an order table, so a scroll of whole rows (the common
// case: output at the bottom row) moves 25 indexes instead of the cells.
#include "inner_screen.h"

#include <vterm.h>

#include <cstring>

namespace {

constexpr int kRows = 25, kCols = 80;
// BIOS cursor scan lines for the shapes a program asks for.
constexpr uint8_t kUnderlineStart = 6, kUnderlineEnd = 7, kBlockStart = 0, kHidden = 0x20;

// One screen of character and attribute byte pairs. order stays a permutation of 0 to 24: with
// order[3] == 7, screen row 3 is stored in cells[7].
struct Buffer {
    uint8_t cells[kRows][kCols * 2];
    int order[kRows];  // screen row -> row of cells
};

void buffer_clear(Buffer* buffer) {
    for (int row = 0; row < kRows; ++row) {
        buffer->order[row] = row;
        for (int col = 0; col < kCols; ++col) buffer->cells[row][col * 2] = ' ', buffer->cells[row][col * 2 + 1] = 0x07;
    }
}

int pc_color(const VTermColor& color, bool fg) {
    // -1 marks the default colour, so that readback_attribute can tell it from a colour the
    // program chose.
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&color)) return readback_color_of_index(color.indexed.idx);
    return readback_color_of_rgb(static_cast<uint32_t>(color.rgb.red) << 16 |
                                 static_cast<uint32_t>(color.rgb.green) << 8 | color.rgb.blue);
}

uint8_t code_of(uint32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);  // ASCII is itself in code page 437
    return c == 0 ? ' ' : readback_code(static_cast<char32_t>(c));
}

}  // namespace

struct InnerScreen {
    VTerm* vt = nullptr;
    VTermState* state = nullptr;
    VTermStateCallbacks callbacks{};
    Buffer primary{}, alternate{};
    // Points into this same object, so a copied InnerScreen would still write to the cells of the
    // first.
    Buffer* buffer = &primary;
    uint8_t pen = 0x07;
    bool pen_stale = false;
    bool pen_blink = false, pen_bright_background = false;
    bool cursor_visible = true;
    int cursor_shape = 0;  // 0 the PC's default underline, else VTERM_PROP_CURSORSHAPE_*
    bool blink = true;
    int bells = 0;
};

namespace {

uint8_t* cell_at(InnerScreen* inner, int row, int col) {
    return inner->buffer->cells[inner->buffer->order[row]] + col * 2;
}

// The pen's PC attribute, worked out again after it changed. The blink
// mode follows the pen that last wrote: blinking or a bright background.
uint8_t pen_attribute(InnerScreen* inner) {
    // Attribute changes just set pen_stale; the work is done once, at the next write or erase,
    // however many changes came before.
    if (inner->pen_stale) {
        VTermValue bold, underline, blink, reverse, fg, bg;
        vterm_state_get_penattr(inner->state, VTERM_ATTR_BOLD, &bold);
        vterm_state_get_penattr(inner->state, VTERM_ATTR_UNDERLINE, &underline);
        vterm_state_get_penattr(inner->state, VTERM_ATTR_BLINK, &blink);
        vterm_state_get_penattr(inner->state, VTERM_ATTR_REVERSE, &reverse);
        vterm_state_get_penattr(inner->state, VTERM_ATTR_FOREGROUND, &fg);
        vterm_state_get_penattr(inner->state, VTERM_ATTR_BACKGROUND, &bg);
        ReadBackLook look;
        look.fg = pc_color(fg.color, true);
        look.bg = pc_color(bg.color, false);
        look.bold = bold.boolean, look.blink = blink.boolean, look.reverse = reverse.boolean;
        look.underline = underline.number != 0;
        inner->pen = readback_attribute(look, false);
        inner->pen_blink = look.blink;
        inner->pen_bright_background = look.bg >= 8;
        inner->pen_stale = false;
    }
    // Bit 7 of a PC attribute serves both looks, depending on the mode. Blinking alone turns the
    // mode on and a bright background alone turns it off; a pen with both or neither leaves it as
    // it was.
    if (inner->pen_blink != inner->pen_bright_background) inner->blink = inner->pen_blink;
    return inner->pen;
}

void cells_fill(InnerScreen* inner, int row, int start_col, int end_col, uint8_t attr) {
    uint8_t* cell = cell_at(inner, row, start_col);
    for (int col = start_col; col < end_col; ++col, cell += 2) cell[0] = ' ', cell[1] = attr;
}

// End row and column are exclusive, so 0 to 25 is the full height; an empty rectangle is refused.
bool rect_valid(const VTermRect& r) {
    return r.start_row >= 0 && r.end_row <= kRows && r.start_col >= 0 && r.end_col <= kCols &&
           r.start_row < r.end_row && r.start_col < r.end_col;
}

int on_putglyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    auto* inner = static_cast<InnerScreen*>(user);
    if (pos.row < 0 || pos.row >= kRows || pos.col < 0 || pos.col >= kCols) return 1;
    uint8_t attr = pen_attribute(inner);
    // Combining characters after chars[0] are dropped, since a cell holds one code.
    uint8_t code = code_of(info->chars[0]);
    // A glyph two columns wide puts its code in both cells; at column 79 the loop stops at the
    // edge after one.
    for (int k = 0; k < info->width && pos.col + k < kCols; ++k) {
        uint8_t* cell = cell_at(inner, pos.row, pos.col + k);
        cell[0] = code, cell[1] = attr;
    }
    return 1;
}

int on_erase(VTermRect rect, int, void* user) {
    auto* inner = static_cast<InnerScreen*>(user);
    if (!rect_valid(rect)) return 1;
    uint8_t attr = pen_attribute(inner);
    for (int row = rect.start_row; row < rect.end_row; ++row) cells_fill(inner, row, rect.start_col, rect.end_col, attr);
    return 1;
}

int on_moverect(VTermRect dest, VTermRect src, void* user) {
    auto* inner = static_cast<InnerScreen*>(user);
    if (!rect_valid(dest) || !rect_valid(src)) return 1;
    int rows = dest.end_row - dest.start_row, width = (dest.end_col - dest.start_col) * 2;
    // Rows are copied in the order that reads a source row before it is overwritten: moving rows 3
    // to 5 down by two copies 5 to 7 first, then 4 to 6, then 3 to 5. memmove covers overlap
    // within one row.
    bool upward = dest.start_row <= src.start_row;
    for (int k = 0; k < rows; ++k) {
        int i = upward ? k : rows - 1 - k;
        std::memmove(cell_at(inner, dest.start_row + i, dest.start_col), cell_at(inner, src.start_row + i, src.start_col),
                     static_cast<std::size_t>(width));
    }
    return 1;
}

// Whole rows scroll by turning the order table; the rows that come in are
// erased in the pen's colours, as libvterm's screen does.
int on_scrollrect(VTermRect rect, int downward, int rightward, void* user) {
    auto* inner = static_cast<InnerScreen*>(user);
    // 0 makes libvterm do the scroll through on_moverect and on_erase instead, as the order table
    // can turn whole rows but not parts of them.
    if (rightward != 0 || rect.start_col != 0 || rect.end_col != kCols || !rect_valid(rect)) return 0;
    int height = rect.end_row - rect.start_row;
    int by = downward > 0 ? downward : -downward;
    // No old row stays in view. Leaving here also keeps i - by + height below from going negative.
    if (by >= height) {
        on_erase(rect, 0, user);
        return 1;
    }
    int* order = inner->buffer->order + rect.start_row;
    int turned[kRows];
    // With 25 rows and downward 1, turned[0] = order[1] and turned[24] = order[0], so the old top
    // row is reused at the bottom; downward -1 gives turned[0] = order[24]. Working in turned
    // keeps order intact while it is still being read.
    for (int i = 0; i < height; ++i) turned[i] = order[((downward > 0 ? i + by : i - by + height)) % height];
    std::memcpy(order, turned, sizeof(int) * static_cast<std::size_t>(height));
    // The reused rows still hold their old text. They are erased after the turn, because cell_at
    // finds them through order.
    VTermRect fresh = rect;
    if (downward > 0) fresh.start_row = rect.end_row - by;
    else fresh.end_row = rect.start_row + by;
    on_erase(fresh, 0, user);
    return 1;
}

int on_initpen(void* user) {
    static_cast<InnerScreen*>(user)->pen_stale = true;
    return 1;
}

int on_setpenattr(VTermAttr, VTermValue*, void* user) {
    static_cast<InnerScreen*>(user)->pen_stale = true;
    return 1;
}

// Switching to the alternate screen just moves a pointer, so the primary keeps its cells and order
// until the program comes back. The result 1 matters: libvterm does not store a property change
// that the callback refuses.
int on_settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* inner = static_cast<InnerScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) inner->cursor_visible = value->boolean;
    else if (prop == VTERM_PROP_CURSORSHAPE) inner->cursor_shape = value->number;
    else if (prop == VTERM_PROP_ALTSCREEN) inner->buffer = value->boolean ? &inner->alternate : &inner->primary;
    return 1;
}

int on_bell(void* user) {
    ++static_cast<InnerScreen*>(user)->bells;
    return 1;
}

int on_setlineinfo(int, const VTermLineInfo*, const VTermLineInfo*, void*) { return 1; }

// Here user is the caller's replies string, not the InnerScreen.
void on_output(const char* bytes, std::size_t size, void* user) {
    static_cast<std::string*>(user)->append(bytes, size);
}

}  // namespace

InnerScreen* inner_screen_new() {
    auto* inner = new InnerScreen;
    buffer_clear(&inner->primary);
    buffer_clear(&inner->alternate);
    inner->vt = vterm_new(kRows, kCols);
    vterm_set_utf8(inner->vt, 1);
    inner->state = vterm_obtain_state(inner->vt);
    inner->callbacks.putglyph = on_putglyph;
    inner->callbacks.scrollrect = on_scrollrect;
    inner->callbacks.moverect = on_moverect;
    inner->callbacks.erase = on_erase;
    inner->callbacks.initpen = on_initpen;
    inner->callbacks.setpenattr = on_setpenattr;
    inner->callbacks.settermprop = on_settermprop;
    inner->callbacks.bell = on_bell;
    inner->callbacks.setlineinfo = on_setlineinfo;
    // Has to come before the reset, which itself calls back. libvterm keeps the address of the
    // table, so the table lives in the InnerScreen.
    vterm_state_set_callbacks(inner->state, &inner->callbacks, inner);
    vterm_state_reset(inner->state, 1);
    inner->cursor_shape = 0;  // the reset announced libvterm's block; the PC starts with an underline
    inner->cursor_visible = true;
    inner->buffer = &inner->primary;
    return inner;
}

void inner_screen_free(InnerScreen* inner) {
    if (!inner) return;
    vterm_free(inner->vt);
    delete inner;
}

// replies is attached just for this call, so no pointer to the caller's string is left behind. An
// escape sequence or UTF-8 character cut off at the end of bytes is held by libvterm and completed
// by the next call.
void inner_screen_write(InnerScreen* inner, const char* bytes, std::size_t size, std::string* replies) {
    vterm_output_set_callback(inner->vt, on_output, replies);
    vterm_input_write(inner->vt, bytes, size);
    vterm_output_set_callback(inner->vt, nullptr, nullptr);
}

int inner_screen_take_bells(InnerScreen* inner) {
    int bells = inner->bells;
    inner->bells = 0;
    return bells;
}

void inner_screen_read(InnerScreen* inner, HostScreen* out) {
    // cell_at resolves the order table, so out gets its rows from top to bottom; row 2 starts at
    // byte 320.
    for (int row = 0; row < kRows; ++row) std::memcpy(out->cells + row * kCols * 2, cell_at(inner, row, 0), kCols * 2);
    VTermPos pos{};
    vterm_state_get_cursorpos(inner->state, &pos);
    out->cursor_row = static_cast<uint8_t>(pos.row < 0 ? 0 : pos.row >= kRows ? kRows - 1 : pos.row);
    out->cursor_col = static_cast<uint8_t>(pos.col < 0 ? 0 : pos.col >= kCols ? kCols - 1 : pos.col);
    bool block = inner->cursor_shape == VTERM_PROP_CURSORSHAPE_BLOCK;
    // A bar shape is shown as an underline. Hiding adds a bit and keeps the start line: 6 becomes
    // 0x26.
    out->cursor_start = static_cast<uint8_t>((block ? kBlockStart : kUnderlineStart) | (inner->cursor_visible ? 0 : kHidden));
    out->cursor_end = kUnderlineEnd;
    out->blink = inner->blink;
    // Not known at this level; screen_of in the host sets it after this call.
    out->tty_device = 0;
}
