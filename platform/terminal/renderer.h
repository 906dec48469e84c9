// The renderer: turns page 0 of the PC's video memory into the escape
// sequences that bring a terminal's top-left 80 x 25 cells up to date.
//
// It is a pure function of the frames it is given and the one before: no
// file descriptors, no globals, so tests feed its output to a terminal
// emulator and compare cells. The backend writes each frame's bytes in one
// write().
//
// What the terminal shows is known cell by cell: every cell when the run
// started from a screen read back from the terminal, else only the cells
// painted so far. A cell the program has not written (RenderFrame::written)
// and whose contents are unknown is never painted, so whatever the shell
// printed there stays. A written cell whose contents are unknown is painted
// even when it equals the screen the run assumed.
//
// For each changed run it sends the cheapest of the ways it knows, and the
// whole frame is never larger than a repaint of every cell:
//   - cursor moves: CUP, CR, CR LF, CUF, CUB, or rewriting a short gap of
//     unchanged cells when that is shorter;
//   - erases (EL, ED, ECH) of blank runs in the run's colours, only where
//     erased cells take the current background (terminfo bce) or the pen
//     has the default background, and never over a cell that is not ours;
//     where the terminal's read-back loses erased colours (tmux) only in
//     the plain colours, which read back exactly;
//   - REP for runs of one character, where the terminal has it;
//   - scrolls of columns that moved up or down as a whole (the whole screen,
//     or inside left and right margins where the terminal has them), and of
//     bands of rows that moved their own ways (each inside a scroll region),
//     when the diff after them is shorter;
//   - a row erased in its blanks' colour before its other cells are painted,
//     where those blanks sit between them.
//
// Sequences used:
//   CSI r;c H      cursor position        CR, CR LF, BS, CSI n C / CSI n D
//   CSI K / CSI J  erase to end of line / of screen      CSI n X  erase n cells
//   CSI n b        repeat the previous character n more times
//   CSI t;b r      scroll region (only when the terminal is taller than 25)
//   CSI ? 69 h/l   left and right margins on / off   CSI l;r s  set them
//   CSI n S / T    scroll up / down n lines
//   CSI ... m      SGR: 0 reset, 1/22 intense, 4/24 underline, 5/25 blink,
//                  7/27 reverse, 30-37/90-97 and 40-47/100-107 the 16 colours,
//                  38;2;r;g;b / 48;2;r;g;b exact VGA colours
//   CSI ? 25 h/l   DECTCEM cursor shown / hidden
//   CSI n SP q     DECSCUSR cursor shape (0 terminal default, 1 block, 3 underline)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

constexpr int kRenderCells = 2000;
constexpr uint32_t kRenderAllRows = (uint32_t{1} << 25) - 1;

struct BlockShift;

// What the PC shows: the 4000 bytes of page 0, the cells the program wrote
// this run, and the BIOS cursor.
struct RenderFrame {
    uint8_t cells[4000];
    std::array<uint8_t, kRenderCells> written = all_written();  // nonzero: written this run
    uint8_t cursor_row = 0, cursor_col = 0;
    uint8_t cursor_start = 6, cursor_end = 7;  // scan lines; 0x20 in start hides
    bool blink = true;                          // attribute bit 7 blinks (else bright background)
    bool mono = false;                          // mode 7: MDA attributes instead of colours
    // The rows that may differ from the frame rendered before (bit r: row
    // r). A renderer that showed that frame looks at no other row.
    uint32_t changed_rows = kRenderAllRows;

    static constexpr std::array<uint8_t, kRenderCells> all_written() {
        std::array<uint8_t, kRenderCells> marks{};
        for (uint8_t& m : marks) m = 1;
        return marks;
    }
};

enum class ColorDepth { kAnsi16, kVga };

// What the terminal can do, from its terminfo entry and the environment.
struct RenderCaps {
    ColorDepth depth = ColorDepth::kAnsi16;
    bool bright = true;   // SGR 90-97/100-107; else bright foregrounds as bold
    bool blink = true;    // SGR 5 (an 8-colour terminal shows bright backgrounds with it)
    bool bce = false;     // erased cells take the current background
    bool rep = false;     // CSI n b
    bool ech = false;     // CSI n X
    bool erase_plain_only = false;  // the read-back loses erased colours (tmux)
    bool scroll = false;   // CSI t;b r scroll region, CSI n S / CSI n T scrolls
    bool margins = false;  // CSI ? 69 h and CSI l;r s left and right margins
    bool rep_ascii_only = false;  // REP repeats only an ASCII character (tmux)
};

// The bytes each code page 437 code is sent as (UTF-8, or the locale's
// own character set with fallbacks). Each glyph is kept in place, at most
// kMaxBytes long: the table is 2 KB that a start fills without allocating.
class RenderGlyphs {
public:
    static constexpr std::size_t kMaxBytes = 7;

    // The view's data has kMaxBytes readable bytes, whatever its size.
    std::string_view operator[](uint8_t code) const { return {glyphs_[code].bytes, glyphs_[code].size}; }
    // Sets a code's bytes; false, the glyph unchanged, when they are longer
    // than kMaxBytes.
    bool set(uint8_t code, std::string_view bytes);

private:
    struct Glyph {
        uint8_t size = 0;
        char bytes[kMaxBytes] = {};
    };
    std::array<Glyph, 256> glyphs_{};
};
RenderGlyphs render_glyphs_utf8();

// SGR state of the terminal's pen, as the renderer last set it.
struct RenderPen {
    int fg = -1, bg = -1;  // PC colour 0-15; -1 = terminal default / unknown
    bool blink = false, intense = false, underline = false, reverse = false;
    // Compared for every cell a frame paints: all twelve bytes at once.
    bool operator==(const RenderPen& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
};
static_assert(std::has_unique_object_representations_v<RenderPen>, "RenderPen compares as bytes: no padding");

class Renderer {
public:
    explicit Renderer(ColorDepth depth = ColorDepth::kAnsi16);
    explicit Renderer(const RenderCaps& caps, RenderGlyphs glyphs = render_glyphs_utf8());

    // What the terminal is taken to show before the first frame: the screen
    // the run started with. read_back: the terminal is known to show it
    // (every cell is known, and frames equal to it send nothing); otherwise
    // it is only the run's guess and no cell is known.
    void start(const RenderFrame& shown, bool read_back = true);

    // Terminal size in cells; cells outside it are not drawn.
    void resize(int rows, int cols);

    // The terminal's contents are unknown (resize, resume, a child program):
    // the next frame repaints every cell that is ours.
    void invalidate() {
        full_ = true;
        settled_ = false;
    }

    // Appends the bytes that bring the terminal from the last frame to this one.
    void render(const RenderFrame& frame, std::string& out);

    // The terminal shows the last frame rendered, and nothing since has made
    // it unknown or changed how a frame is drawn: the same frame again
    // would send nothing.
    bool settled() const { return settled_; }

    // Has this run sent anything yet? (A run that sent nothing leaves the
    // terminal untouched, at the end too.)
    bool painted() const { return painted_; }

    // Cells in this colour attribute are shown in the terminal's default
    // colours: the colour of a screen the run only guessed, so that what
    // the run never knew (a row put back from a copy of the guess) is never
    // shown in a colour made up for it.
    void show_as_default(uint8_t attr);

    // Appends the last words: cursor at the PC cursor, SGR 0, cursor shown
    // with the terminal's default shape. Only call when painted().
    void finish(const RenderFrame& frame, std::string& out);
    // The same bytes, the renderer's state untouched (for a signal path).
    void finish_bytes(const RenderFrame& frame, std::string& out) const;

    // The fewest bytes a repaint of the frame's written cells can take on
    // this terminal: a frame's diff no longer than this is sent without a
    // repaint being composed to weigh against it.
    std::size_t repaint_lower_bound(const RenderFrame& frame) const;

private:
    // Where the terminal's cursor and pen are while a frame is composed.
    struct Emitter {
        RenderPen pen;
        bool pen_known = false;
        int at_row = -1, at_col = -1;
    };
    // The screen a candidate composes against.
    struct Basis {
        const uint8_t* cells;  // 4000 bytes
        const uint8_t* known;  // 2000 marks
    };

    // limit: a candidate that reaches this many bytes has lost; its
    // composing stops at the next row.
    // look: the rows that may need paint (the others show the frame).
    void compose(const RenderFrame& f, const Basis& basis, const uint8_t* ours, Emitter& e, std::string& out,
                 std::size_t limit = SIZE_MAX, uint32_t look = kRenderAllRows) const;
    bool erase_here(const RenderFrame& f, const Basis& basis, const uint8_t* ours, int row, int col, Emitter& e,
                    std::string& out, int* next) const;
    void move_to(const RenderFrame& f, const Basis& basis, int row, int col, const RenderPen& next_pen, Emitter& e,
                 std::string& out) const;
    bool rewrite_gap(const RenderFrame& f, const Basis& basis, int row, int col, const RenderPen& next_pen,
                     std::size_t move_cost, Emitter& e, std::string& out) const;
    std::size_t pen_switch_size(const RenderPen& pen, const Emitter& e) const;
    int paint_cell(const RenderFrame& f, const Basis& basis, int row, int col, int last_col, Emitter& e,
                   std::string& out) const;
    int paint_in_place(const RenderFrame& f, const Basis& basis, const uint8_t* ours, int row, int cell, Emitter& e,
                       std::string& out) const;
    void pen_switch(const RenderPen& pen, Emitter& e, std::string& out) const;
    RenderPen pen_for(uint8_t attr) const { return pens_[attr]; }
    // Does painting attr after last_attr (-1: nothing painted yet) take a pen switch?
    bool pen_changes(uint8_t attr, int last_attr) const {
        return attr != last_attr && (last_attr < 0 || !(pen_for(attr) == pen_for(static_cast<uint8_t>(last_attr))));
    }
    // The frame's write marks as 0 and 1, as the word-wide tests take them.
    // The write marks (any nonzero byte) of count cells, a multiple of 8, as 0 or 1.
    static void written_marks(const uint8_t* written, uint8_t* ours, int count);
    uint32_t rows_to_look(const RenderFrame& frame) const;
    void ours_update(const RenderFrame& frame, uint32_t look);
    bool any_change_in(const RenderFrame& frame, uint32_t look) const;
    void settle(const RenderFrame& frame, uint32_t look);
    RenderPen compute_pen(uint8_t attr) const;
    void refresh_pens();
    void refresh_erasable_blanks();
    // Mode 7 shows nothing for these attributes, whatever the character.
    static bool mono_invisible(uint8_t attr) { return (attr & 0x77) == 0; }
    // Can a REP repeat this glyph? (tmux repeats nothing after a character
    // of more than one byte: a border's run would be lost there.)
    bool can_repeat(std::string_view glyph) const {
        return caps_.rep && !(caps_.rep_ascii_only && static_cast<unsigned char>(glyph[0]) >= 0x80);
    }
    // A cell that an erase shows exactly: a blank in colours an erase keeps.
    // (Asked for most cells of every frame, by the bounds as well.)
    bool erasable(uint8_t ch, uint8_t attr) const {
        return (ch == ' ' || ch == 0 || (mono_ && mono_invisible(attr))) && erasable_blank_[attr];
    }
    std::size_t repaint_lower_bound(const RenderFrame& f, const uint8_t* ours) const;
    std::size_t clear_and_paint_lower_bound(const RenderFrame& f, const uint8_t* ours) const;
    void try_fresh(const RenderFrame& frame, const uint8_t* ours, bool all_ours, std::string& best,
                   Emitter& best_emitter) const;
    bool shows_erased(const uint8_t* next_row, int col, int cols, int attr) const;
    int row_erase_attr(const RenderFrame& f, const uint8_t* ours, const uint8_t* cells, const uint8_t* known,
                       int row) const;
    template <typename Shown, typename ErasedShows>
    int erase_gains_at_most(const uint8_t* next_row, int cols, Shown shown, ErasedShows erased_shows) const;
    void erase_rows_first(const RenderFrame& f, const uint8_t* ours, uint8_t* cells, uint8_t* known, Emitter& e,
                          std::string& out) const;
    void try_erased_rows(const RenderFrame& f, const uint8_t* ours, std::string& best, Emitter& best_emitter) const;
    void try_scrolls(const RenderFrame& f, const uint8_t* ours, std::string& best, Emitter& best_emitter) const;
    void try_shifts(const RenderFrame& f, const uint8_t* ours, const std::vector<BlockShift>& shifts, std::string& best,
                    Emitter& best_emitter) const;
    void cursor_update(const RenderFrame& frame, bool moved, std::string& out);

    RenderCaps caps_;
    RenderGlyphs glyphs_;
    RenderFrame last_{};
    std::array<uint8_t, kRenderCells> known_{};
    // The cells that are ours (RenderFrame::written, or all when read back),
    // kept from frame to frame and brought up to date in the rows a frame
    // changed; rows_ours_: the rows ours as far as the clip (bit r: row r).
    std::array<uint8_t, kRenderCells> ours_{};
    uint32_t rows_ours_ = 0;
    bool read_back_ = false;
    bool mono_ = false, blink_ = true;
    int default_attr_ = -1;  // show_as_default, -1 for none
    std::array<RenderPen, 256> pens_{};
    // SGR parameters with their ';' of each colour (-1: the terminal's
    // default, at index 0) as a foreground and as a background.
    struct ColorParams {
        char text[20];  // "38;2;255;255;255;" at most
        uint8_t size;
    };
    std::array<std::array<ColorParams, 17>, 2> color_params_{};
    std::array<bool, 256> erasable_blank_{};
    bool pens_mono_ = false, pens_blink_ = true;
    bool started_ = false, painted_ = false, full_ = false, settled_ = false;
    int rows_ = 25, cols_ = 80;
    Emitter emitter_;
    // The frame's diff and the candidate weighed against it: kept from
    // frame to frame, so that composing a frame allocates nothing once
    // they have grown to an animation's size. (A candidate that wins is
    // swapped in, and the two trade buffers.)
    std::string diff_;
    mutable std::string candidate_;
    bool cursor_known_ = false, cursor_visible_ = true;
    int cursor_shape_ = -1;
};

// Cursor shape for DECSCUSR from the BIOS scan lines: a block when the
// cursor starts in the top half of the cell, an underline otherwise.
int renderer_cursor_shape(uint8_t start, uint8_t end);
