// A terminal emulator in memory (libvterm) for checking what the
// renderer's bytes do to a terminal: cells with their characters, colours
// and attributes, the cursor and its visibility and shape.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

// A plain copy of one cell, independent of the emulator once taken. The RGB fields carry a value
// only when the matching index is -2; otherwise they stay 0.
struct VtCell {
    char32_t ch = 0;          // 0 for a never-written cell
    int fg = -1, bg = -1;     // palette index, -1 default, -2 for RGB
    uint32_t fg_rgb = 0, bg_rgb = 0;
    bool bold = false, underline = false, blink = false, reverse = false;
};

// Owns the emulator and hands it pointers to itself and to callbacks_, so the object must stay at
// one address; that is why copying is deleted, which also rules out moving.
class VtScreen {
public:
    VtScreen(int rows, int cols) : rows_(rows), cols_(cols) {
        vt_ = vterm_new(rows, cols);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = &VtScreen::on_prop;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        // The reset comes after the callbacks are set, so property changes it reports already
        // reach on_prop.
        vterm_screen_reset(screen_, 1);
    }
    // Freeing the terminal also frees its screen and state layers, so screen_ needs no release of
    // its own.
    ~VtScreen() { vterm_free(vt_); }
    VtScreen(const VtScreen&) = delete;
    VtScreen& operator=(const VtScreen&) = delete;

    // The parser keeps its state between calls, so an escape sequence may be split over two
    // writes.
    void write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    VtCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        VtCell out;
        // Just the first code point is taken; combining characters stored after it are left out.
        out.ch = c.chars[0] ? c.chars[0] : U' ';  // an erased cell shows a blank
        read_color(c.fg, true, &out.fg, &out.fg_rgb);
        read_color(c.bg, false, &out.bg, &out.bg_rgb);
        out.bold = c.attrs.bold;
        out.underline = c.attrs.underline != 0;
        out.blink = c.attrs.blink;
        out.reverse = c.attrs.reverse;
        return out;
    }

    int cursor_row() const { return cursor().row; }
    int cursor_col() const { return cursor().col; }
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
    int rows() const { return rows_; }
    int cols() const { return cols_; }

private:
    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }

    static void read_color(const VTermColor& color, bool fg, int* index, uint32_t* rgb) {
        // The default test must come first: a default colour also carries an indexed or RGB type
        // and would otherwise be reported as that. Red 0x12, green 0x34 and blue 0x56 pack into
        // 0x123456.
        if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
            *index = -1;
        } else if (VTERM_COLOR_IS_INDEXED(&color)) {
            *index = color.indexed.idx;
        } else {
            *index = -2;
            *rgb = static_cast<uint32_t>(color.rgb.red) << 16 | color.rgb.green << 8 | color.rgb.blue;
        }
    }

    // Static, because libvterm calls it through a C function pointer; user is the this given to
    // the constructor. Other properties are accepted and ignored.
    static int on_prop(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<VtScreen*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape_ = value->number;
        return 1;
    }

    int rows_, cols_;
    VTerm* vt_;
    VTermScreen* screen_;
    // libvterm keeps a pointer to this table rather than a copy, so it has to live as long as vt_.
    VTermScreenCallbacks callbacks_{};
    bool cursor_visible_ = true;
    int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
};
