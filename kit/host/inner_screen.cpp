#include "inner_screen.h"

#include <vterm.h>

#include <cstring>

namespace {

constexpr int kRows = 25, kCols = 80;
// BIOS cursor scan lines for the shapes a program asks for.
constexpr uint8_t kUnderlineStart = 6, kUnderlineEnd = 7, kBlockStart = 0, kHidden = 0x20;

int pc_color(const VTermColor& color, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&color)) return readback_color_of_index(color.indexed.idx);
    return readback_color_of_rgb(static_cast<uint32_t>(color.rgb.red) << 16 |
                                 static_cast<uint32_t>(color.rgb.green) << 8 | color.rgb.blue);
}

bool bright_background(const VTermColor& bg) {
    return VTERM_COLOR_IS_INDEXED(&bg) && !VTERM_COLOR_IS_DEFAULT_BG(&bg) && bg.indexed.idx >= 8 &&
           bg.indexed.idx < 16;
}

}  // namespace

struct InnerScreen {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermScreenCallbacks callbacks{};
    bool changed = true;
    bool cursor_visible = true;
    int cursor_shape = 0;  // 0 the PC's default underline, else VTERM_PROP_CURSORSHAPE_*
    bool blink = true;
    int bells = 0;
};

namespace {

int on_damage(VTermRect, void* user) {
    static_cast<InnerScreen*>(user)->changed = true;
    return 1;
}

int on_move_cursor(VTermPos, VTermPos, int, void* user) {
    static_cast<InnerScreen*>(user)->changed = true;
    return 1;
}

int on_prop(VTermProp prop, VTermValue* value, void* user) {
    auto* inner = static_cast<InnerScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) inner->cursor_visible = value->boolean;
    else if (prop == VTERM_PROP_CURSORSHAPE) inner->cursor_shape = value->number;
    else return 1;
    inner->changed = true;
    return 1;
}

int on_bell(void* user) {
    ++static_cast<InnerScreen*>(user)->bells;
    return 1;
}

void on_output(const char* bytes, std::size_t size, void* user) {
    static_cast<std::string*>(user)->append(bytes, size);
}

}  // namespace

InnerScreen* inner_screen_new() {
    auto* inner = new InnerScreen;
    inner->vt = vterm_new(kRows, kCols);
    vterm_set_utf8(inner->vt, 1);
    inner->screen = vterm_obtain_screen(inner->vt);
    inner->callbacks.damage = on_damage;
    inner->callbacks.movecursor = on_move_cursor;
    inner->callbacks.settermprop = on_prop;
    inner->callbacks.bell = on_bell;
    vterm_screen_set_callbacks(inner->screen, &inner->callbacks, inner);
    vterm_screen_set_damage_merge(inner->screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_enable_altscreen(inner->screen, 1);
    vterm_screen_reset(inner->screen, 1);
    inner->cursor_shape = 0;  // the reset announced libvterm's block; the PC starts with an underline
    return inner;
}

void inner_screen_free(InnerScreen* inner) {
    if (!inner) return;
    vterm_free(inner->vt);
    delete inner;
}

void inner_screen_write(InnerScreen* inner, const char* bytes, std::size_t size, std::string* replies) {
    vterm_output_set_callback(inner->vt, on_output, replies);
    vterm_input_write(inner->vt, bytes, size);
    vterm_screen_flush_damage(inner->screen);
    vterm_output_set_callback(inner->vt, nullptr, nullptr);
}

bool inner_screen_changed(const InnerScreen* inner) { return inner->changed; }

int inner_screen_take_bells(InnerScreen* inner) {
    int bells = inner->bells;
    inner->bells = 0;
    return bells;
}

void inner_screen_read(InnerScreen* inner, HostScreen* out) {
    bool any_blink = false, any_bright = false;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(inner->screen, VTermPos{row, col}, &cell);
            char32_t ch = cell.chars[0];
            if (cell.width == 0 && col > 0) ch = 0xFFFFFFFF;  // the right half of a wide character
            ReadBackLook look;
            look.fg = pc_color(cell.fg, true);
            look.bg = pc_color(cell.bg, false);
            look.bold = cell.attrs.bold, look.blink = cell.attrs.blink;
            look.reverse = cell.attrs.reverse, look.underline = cell.attrs.underline != 0;
            any_blink |= look.blink != 0;
            any_bright |= bright_background(cell.bg);
            uint8_t* at = out->cells + (row * kCols + col) * 2;
            if (ch == 0xFFFFFFFF) at[0] = at[-2];
            else at[0] = ch == 0 ? ' ' : readback_code(ch);
            at[1] = readback_attribute(look, false);
        }
    if (any_blink != any_bright) inner->blink = any_blink;
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(inner->vt), &pos);
    out->cursor_row = static_cast<uint8_t>(pos.row < 0 ? 0 : pos.row >= kRows ? kRows - 1 : pos.row);
    out->cursor_col = static_cast<uint8_t>(pos.col < 0 ? 0 : pos.col >= kCols ? kCols - 1 : pos.col);
    bool block = inner->cursor_shape == VTERM_PROP_CURSORSHAPE_BLOCK;
    out->cursor_start = static_cast<uint8_t>((block ? kBlockStart : kUnderlineStart) | (inner->cursor_visible ? 0 : kHidden));
    out->cursor_end = kUnderlineEnd;
    out->blink = inner->blink;
    out->tty_device = 0;
    inner->changed = false;
}
