// The renderer: turns page 0 of the PC's video memory into the escape
// sequences that bring a terminal's top-left 80 x 25 cells up to date.
//
// It is a pure function of the frames it is given and the one before: no
// file descriptors, no globals, so tests feed its output to a terminal
// emulator and compare cells. The backend writes each frame's bytes in one
// write().
//
// Sequences used (all ECMA-48 / xterm, none from terminfo):
//   CSI r;c H      cursor position (only where the next cell is not adjacent)
//   CSI ... m      SGR: 0 reset, 1/22 intense, 4/24 underline, 5/25 blink,
//                  7/27 reverse, 30-37/90-97 and 40-47/100-107 the 16 colours,
//                  38;2;r;g;b / 48;2;r;g;b exact VGA colours
//   CSI ? 25 h/l   DECTCEM cursor shown / hidden
//   CSI n SP q     DECSCUSR cursor shape (0 terminal default, 1 block, 3 underline)
#pragma once

#include <cstdint>
#include <string>

// What the PC shows: the 4000 bytes of page 0 and the BIOS cursor.
struct RenderFrame {
    uint8_t cells[4000];
    uint8_t cursor_row = 0, cursor_col = 0;
    uint8_t cursor_start = 6, cursor_end = 7;  // scan lines; 0x20 in start hides
    bool blink = true;                          // attribute bit 7 blinks (else bright background)
    bool mono = false;                          // mode 7: MDA attributes instead of colours
};

enum class ColorDepth { kAnsi16, kVga };

// SGR state of the terminal's pen, as the renderer last set it.
struct RenderPen {
    int fg = -1, bg = -1;  // PC colour 0-15; -1 = terminal default / unknown
    bool blink = false, intense = false, underline = false, reverse = false;
    bool operator==(const RenderPen&) const = default;
};

class Renderer {
public:
    explicit Renderer(ColorDepth depth = ColorDepth::kAnsi16) : depth_(depth) {}

    // What the terminal is taken to show before the first frame: the screen
    // the run started with. While frames equal it, nothing is sent.
    void start(const RenderFrame& shown);

    // Terminal size in cells; cells outside it are not drawn.
    void resize(int rows, int cols);

    // The terminal's contents are unknown (resize, resume, a child program):
    // the next frame repaints every cell.
    void invalidate() { full_ = true; }

    // Appends the bytes that bring the terminal from the last frame to this one.
    void render(const RenderFrame& frame, std::string& out);

    // Has this run sent anything yet? (A run that sent nothing leaves the
    // terminal untouched, at the end too.)
    bool painted() const { return painted_; }

    // Appends the last words: cursor at the PC cursor, SGR 0, cursor shown
    // with the terminal's default shape. Only call when painted().
    void finish(const RenderFrame& frame, std::string& out);

private:
    void paint_cell(int row, int col, uint8_t ch, uint8_t attr, std::string& out);
    void pen_switch(const RenderPen& pen, std::string& out);
    RenderPen pen_for(uint8_t attr) const;
    void cursor_update(const RenderFrame& frame, bool moved, std::string& out);

    ColorDepth depth_;
    RenderFrame last_{};
    bool mono_ = false, blink_ = true;
    bool started_ = false, painted_ = false, full_ = true;
    int rows_ = 25, cols_ = 80;
    RenderPen pen_;
    bool pen_known_ = false;
    int at_row_ = -1, at_col_ = -1;  // where the terminal's cursor is after our output
    bool cursor_known_ = false, cursor_visible_ = true;
    int cursor_shape_ = -1;
};

// Cursor shape for DECSCUSR from the BIOS scan lines: a block when the
// cursor starts in the top half of the cell, an underline otherwise.
int renderer_cursor_shape(uint8_t start, uint8_t end);
