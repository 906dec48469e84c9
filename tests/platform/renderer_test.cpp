// The renderer's bytes, played into a terminal emulator, must leave the
// terminal showing what video memory holds: characters, colours, blink or
// bright backgrounds, the cursor.
#include <gtest/gtest.h>

#include <random>

#include "platform/pc/cp437.h"
#include "platform/terminal/renderer.h"
#include "platform/vterm_screen.h"

namespace {

constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

int ansi_index(int pc_color) { return kAnsiOfPc[pc_color & 7] + (pc_color & 8); }

RenderFrame random_frame(std::mt19937& rng) {
    RenderFrame f;
    for (uint8_t& b : f.cells) b = static_cast<uint8_t>(rng());
    f.cursor_row = static_cast<uint8_t>(rng() % 25);
    f.cursor_col = static_cast<uint8_t>(rng() % 80);
    return f;
}

RenderFrame blank_frame() {
    RenderFrame f;
    for (int i = 0; i < 4000; i += 2) f.cells[i] = ' ', f.cells[i + 1] = 0x07;
    return f;
}

// Compares every cell of the terminal inside the clip with the frame.
void expect_shows(const VtScreen& vt, const RenderFrame& f, ColorDepth depth, const std::string& where) {
    int rows = std::min(25, vt.rows()), cols = std::min(80, vt.cols());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint8_t ch = f.cells[(r * 80 + c) * 2], attr = f.cells[(r * 80 + c) * 2 + 1];
            VtCell cell = vt.cell(r, c);
            std::string at = where + " cell " + std::to_string(r) + "," + std::to_string(c) + " attr " +
                             std::to_string(attr);
            ASSERT_EQ(cell.ch, cp437_to_unicode(ch)) << at;
            int fg = attr & 15, bg = attr >> 4 & 7;
            bool blink = (attr & 0x80) && f.blink;
            if ((attr & 0x80) && !f.blink) bg |= 8;
            ASSERT_EQ(cell.blink, blink) << at;
            if (depth == ColorDepth::kAnsi16) {
                ASSERT_EQ(cell.fg, ansi_index(fg)) << at;
                ASSERT_EQ(cell.bg, ansi_index(bg)) << at;
            } else {
                ASSERT_EQ(cell.fg, -2) << at;
                ASSERT_EQ(cell.fg_rgb, kVga[fg]) << at;
                ASSERT_EQ(cell.bg_rgb, kVga[bg]) << at;
            }
        }
    }
    bool visible = !(f.cursor_start & 0x20) && f.cursor_row < rows && f.cursor_col < cols;
    ASSERT_EQ(vt.cursor_visible(), visible) << where;
    if (visible) {
        ASSERT_EQ(vt.cursor_row(), f.cursor_row) << where;
        ASSERT_EQ(vt.cursor_col(), f.cursor_col) << where;
    }
}

std::string render(Renderer& r, const RenderFrame& f) {
    std::string out;
    r.render(f, out);
    return out;
}

TEST(Renderer, RandomScreensPaintEveryCellInBothColourDepthsAndBlinkModes) {
    std::mt19937 rng(7);
    for (ColorDepth depth : {ColorDepth::kAnsi16, ColorDepth::kVga}) {
        for (bool blink : {true, false}) {
            RenderFrame f = random_frame(rng);
            f.blink = blink;
            Renderer renderer(depth);
            VtScreen vt(25, 80);
            vt.write(render(renderer, f));
            expect_shows(vt, f, depth, std::string(blink ? "blink" : "bright") + (depth == ColorDepth::kVga ? " vga" : " ansi"));
        }
    }
}

TEST(Renderer, DiffsKeepTheTerminalInStepThroughChanges) {
    std::mt19937 rng(11);
    Renderer renderer;
    VtScreen vt(25, 80);
    // The terminal starts with whatever was there before the run.
    vt.write("\x1b[44;33mleftover text from the shell\x1b[0m");
    RenderFrame f = random_frame(rng);
    renderer.start(blank_frame());
    vt.write(render(renderer, f));
    expect_shows(vt, f, ColorDepth::kAnsi16, "first frame");
    for (int step = 0; step < 40; ++step) {
        int changes = static_cast<int>(rng() % 30);
        for (int k = 0; k < changes; ++k) {
            int cell = static_cast<int>(rng() % 2000);
            // Runs of cells as programs write them, and lone cells.
            for (int run = 0; run < static_cast<int>(rng() % 12) && cell + run < 2000; ++run) {
                f.cells[(cell + run) * 2] = static_cast<uint8_t>(rng());
                if (rng() % 2) f.cells[(cell + run) * 2 + 1] = static_cast<uint8_t>(rng());
            }
        }
        if (step % 7 == 3) f.blink = !f.blink;
        if (step % 5 == 1) f.cursor_start ^= 0x20;
        if (step % 3 == 0) f.cursor_row = static_cast<uint8_t>(rng() % 25), f.cursor_col = static_cast<uint8_t>(rng() % 80);
        vt.write(render(renderer, f));
        expect_shows(vt, f, ColorDepth::kAnsi16, "step " + std::to_string(step));
    }
}

TEST(Renderer, SendsNothingForAnUnchangedScreenAndLittleForASmallChange) {
    std::mt19937 rng(3);
    RenderFrame shown = random_frame(rng);
    Renderer renderer;
    renderer.start(shown);
    EXPECT_EQ(render(renderer, shown), "") << "a run that changes nothing sends nothing";
    renderer.invalidate();
    EXPECT_EQ(render(renderer, shown), "") << "nor after a resize before it drew";

    RenderFrame changed = shown;
    changed.cells[2 * (10 * 80 + 5)] = 'x';
    std::string first = render(renderer, changed);
    EXPECT_LT(first.size(), 40u) << "the first change sends only itself: " << first;
    EXPECT_EQ(render(renderer, changed), "");

    changed.cells[2 * (12 * 80 + 40)] = 'y';
    std::string diff = render(renderer, changed);
    EXPECT_LT(diff.size(), 40u) << diff;
    changed.cursor_col = 3;
    EXPECT_LT(render(renderer, changed).size(), 12u);
}

TEST(Renderer, AdjacentCellsNeedNoCursorMoves) {
    RenderFrame f = blank_frame();
    Renderer renderer;
    renderer.start(f);
    for (int col = 10; col < 20; ++col) f.cells[2 * (4 * 80 + col)] = 'a';
    f.cursor_start |= 0x20;
    std::string full = render(renderer, f);
    for (int col = 10; col < 20; ++col) f.cells[2 * (4 * 80 + col)] = 'b';
    std::string diff = render(renderer, f);
    EXPECT_EQ(diff, "\x1b[10Dbbbbbbbbbb") << "back over the run just written";
}

TEST(Renderer, UnderTmuxOnlyAnAsciiCharacterIsRepeated) {
    // tmux drops a REP after a character of more than one byte: a double
    // line's run must go out as its characters there, a run of '#' may not.
    RenderCaps caps;
    caps.rep = true;
    for (bool tmux : {false, true}) {
        caps.rep_ascii_only = tmux;
        RenderFrame f = blank_frame();
        Renderer renderer(caps);
        renderer.start(f);
        for (int col = 10; col < 50; ++col) f.cells[2 * (3 * 80 + col)] = 0xCD, f.cells[2 * (5 * 80 + col)] = '#';
        std::string bytes = render(renderer, f);
        std::string line;
        for (int i = 0; i < 40; ++i) line += "\u2550";
        EXPECT_EQ(bytes.find(line) != std::string::npos, tmux) << bytes;
        EXPECT_NE(bytes.find("#\x1b[39b"), std::string::npos) << bytes;
        VtScreen vt(25, 80);
        vt.write(bytes);
        for (int col = 10; col < 50; ++col) ASSERT_EQ(vt.cell(3, col).ch, U'\u2550') << col;
    }
}

TEST(Renderer, ClipsToASmallerTerminal) {
    std::mt19937 rng(5);
    const struct {
        int rows, cols;
    } sizes[] = {{24, 80}, {20, 60}, {1, 1}, {25, 81}, {30, 100}};
    for (auto size : sizes) {
        RenderFrame f = random_frame(rng);
        f.cursor_row = 22, f.cursor_col = 70;
        Renderer renderer;
        renderer.resize(size.rows, size.cols);
        VtScreen vt(size.rows, size.cols);
        vt.write(render(renderer, f));
        std::string where = std::to_string(size.rows) + "x" + std::to_string(size.cols);
        expect_shows(vt, f, ColorDepth::kAnsi16, where);
        f.cells[2 * (std::min(size.rows, 25) * 80 - 1)] ^= 1;  // last cell of the last visible row
        f.cursor_row = 0;
        vt.write(render(renderer, f));
        expect_shows(vt, f, ColorDepth::kAnsi16, where + " diff");
    }
    Renderer nothing;
    nothing.resize(0, 0);
    std::string out;
    nothing.render(blank_frame(), out);  // no cell to draw: must not crash
}

TEST(Renderer, MonochromeAttributes) {
    const struct Case {
        uint8_t attr;
        bool underline, bold, reverse, blink, shown;
    } cases[] = {
        {0x07, false, false, false, false, true},  {0x0F, false, true, false, false, true},
        {0x01, true, false, false, false, true},   {0x09, true, true, false, false, true},
        {0x70, false, false, true, false, true},   {0x87, false, false, false, true, true},
        {0x00, false, false, false, false, false}, {0x08, false, false, false, false, false},
        {0x88, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        RenderFrame f = blank_frame();
        f.mono = true;
        for (int i = 0; i < 4000; i += 2) f.cells[i] = 'M', f.cells[i + 1] = c.attr;
        Renderer renderer;
        VtScreen vt(25, 80);
        vt.write(render(renderer, f));
        VtCell cell = vt.cell(3, 3);
        std::string at = "attr " + std::to_string(c.attr);
        EXPECT_EQ(cell.underline, c.underline) << at;
        EXPECT_EQ(cell.bold, c.bold) << at;
        EXPECT_EQ(cell.reverse, c.reverse) << at;
        EXPECT_EQ(cell.blink, c.blink) << at;
        EXPECT_EQ(cell.ch, c.shown ? U'M' : U' ') << at;
        EXPECT_EQ(cell.fg, -1) << at;
    }
}

TEST(Renderer, CursorShapeAndVisibility) {
    const struct Case {
        uint8_t start, end;
        bool visible;
        int shape;
    } cases[] = {
        {0x06, 0x07, true, VTERM_PROP_CURSORSHAPE_UNDERLINE}, {0x0B, 0x0C, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
        {0x00, 0x07, true, VTERM_PROP_CURSORSHAPE_BLOCK},     {0x00, 0x0D, true, VTERM_PROP_CURSORSHAPE_BLOCK},
        {0x26, 0x07, false, 0},                               {0x20, 0x00, false, 0},
    };
    for (const Case& c : cases) {
        RenderFrame f = blank_frame();
        f.cells[0] = 'x';
        f.cursor_start = c.start, f.cursor_end = c.end;
        f.cursor_row = 9, f.cursor_col = 9;
        Renderer renderer;
        VtScreen vt(25, 80);
        vt.write(render(renderer, f));
        std::string at = "start " + std::to_string(c.start) + " end " + std::to_string(c.end);
        EXPECT_EQ(vt.cursor_visible(), c.visible) << at;
        if (c.visible) {
            EXPECT_EQ(vt.cursor_shape(), c.shape) << at;
        }
    }
}

TEST(Renderer, FinishLeavesTheCursorAtThePcCursorShownWithPlainColours) {
    RenderFrame f = blank_frame();
    for (int i = 1; i < 4000; i += 2) f.cells[i] = 0x1E;
    f.cursor_start = 0x20;
    f.cursor_row = 3, f.cursor_col = 0;
    Renderer renderer;
    VtScreen vt(25, 80);
    std::string out;
    renderer.render(f, out);
    renderer.finish(f, out);
    vt.write(out);
    EXPECT_TRUE(vt.cursor_visible());
    EXPECT_EQ(vt.cursor_row(), 3);
    EXPECT_EQ(vt.cursor_col(), 0);
    vt.write("$ ");  // the shell's prompt
    EXPECT_EQ(vt.cell(3, 0).fg, -1);
    EXPECT_EQ(vt.cell(3, 0).bg, -1);
    EXPECT_EQ(vt.cell(4, 0).bg, ansi_index(1));
}

// ---- Every choice, every colour scheme: random frames built of the runs
// programs draw (blank stretches, repeated characters, short gaps), on
// terminals with and without bce, REP, ECH and bright colours, starting
// from a screen the terminal already shows.

struct Scheme {
    const char* name;
    RenderCaps caps;
    bool mono;
};

const Scheme kSchemes[] = {
    {"16 colours, plain", {ColorDepth::kAnsi16, true, true, false, false, false, false}, false},
    {"16 colours, bce rep ech", {ColorDepth::kAnsi16, true, true, true, true, true, false}, false},
    {"VGA, bce rep ech", {ColorDepth::kVga, true, true, true, true, true, false}, false},
    {"8 colours, bce ech", {ColorDepth::kAnsi16, false, true, true, false, true, false}, false},
    {"16 colours, tmux-like", {ColorDepth::kAnsi16, true, true, true, true, true, true, false, false, true}, false},
    {"mono, rep", {ColorDepth::kAnsi16, true, true, false, true, false, false}, true},
    {"mono, bce rep ech", {ColorDepth::kAnsi16, true, true, true, true, true, false}, true},
};

// What a cell must look like: its character, and the colours that show.
// A blank's foreground and boldness do not show, so an erase may drop them.
void expect_cell(const VtCell& cell, uint8_t ch, uint8_t attr, const Scheme& s, bool blink_mode,
                 const std::string& at) {
    bool blank = ch == ' ' || ch == 0;
    if (s.mono) {
        bool invisible = (attr & 0x77) == 0;
        ASSERT_EQ(cell.ch, invisible ? U' ' : cp437_to_unicode(ch)) << at;
        ASSERT_EQ(cell.reverse, (attr & 0x77) == 0x70) << at;
        if (!invisible && !blank) {
            ASSERT_EQ(cell.underline, (attr & 0x77) != 0x70 && (attr & 7) == 1) << at;
            ASSERT_EQ(cell.bold, (attr & 0x77) != 0x70 && (attr & 8) != 0) << at;
        }
        return;
    }
    ASSERT_EQ(cell.ch, cp437_to_unicode(ch)) << at;
    int fg = attr & 15, bg = attr >> 4 & 7;
    bool blink = (attr & 0x80) && blink_mode;
    if ((attr & 0x80) && !blink_mode) bg |= 8;
    if (!s.caps.bright) {
        if (!blank) {
            ASSERT_EQ(cell.bold, (fg & 8) != 0) << at;
        }
        fg &= 7;
        if (bg & 8) blink = true;
        bg &= 7;
    }
    if (!blank) {
            ASSERT_EQ(cell.blink, blink) << at;
        }
    if (s.caps.depth == ColorDepth::kAnsi16) {
        if (!blank) {
            ASSERT_EQ(cell.fg, ansi_index(fg)) << at;
        }
        ASSERT_EQ(cell.bg, ansi_index(bg)) << at;
    } else {
        if (!blank) {
            ASSERT_EQ(cell.fg_rgb, kVga[fg]) << at;
        }
        ASSERT_EQ(cell.bg_rgb, kVga[bg]) << at;
    }
}

// A frame of the shapes programs draw: boxes of one colour, blank rows,
// repeated line characters, scattered text.
void scribble(RenderFrame& f, std::mt19937& rng, int strokes) {
    const uint8_t chars[] = {' ', ' ', 0, 0xCD, 0xC4, 'x', 0xB0, 0xDB};
    for (int k = 0; k < strokes; ++k) {
        int start = static_cast<int>(rng() % 2000);
        int length = static_cast<int>(rng() % (rng() % 4 == 0 ? 600 : 40));
        uint8_t attr = static_cast<uint8_t>(rng() % 3 == 0 ? 0x07 : rng());
        uint8_t ch = chars[rng() % sizeof chars];
        bool text = rng() % 3 == 0;
        for (int i = start; i < std::min(2000, start + length); ++i) {
            f.cells[i * 2] = text ? static_cast<uint8_t>(rng()) : ch;
            f.cells[i * 2 + 1] = attr;
        }
    }
}

// The bytes of painting every cell the program may paint afresh, the most
// any frame may cost.
std::size_t repaint_size(const Scheme& s, const RenderFrame& f, bool read_back) {
    Renderer fresh(s.caps);
    RenderFrame all = f;
    if (read_back) all.written = RenderFrame::all_written();
    std::string out;
    fresh.render(all, out);
    return out.size();
}

TEST(Renderer, RandomFramesInEverySchemeShowWhatWasWrittenAndKeepTheRest) {
    std::mt19937 rng(2024);
    for (const Scheme& s : kSchemes) {
        for (bool read_back : {true, false}) {
            std::string where = std::string(s.name) + (read_back ? ", read back" : ", nothing read back");
            // What the terminal shows before the run: the shell's lines, and
            // the run's own guess of the screen, which differs from them.
            VtScreen vt(25, 80);
            vt.write("\x1b[H\x1b[2J$ echo line-1\r\nline-1\r\n$ ls /\r\nbin  etc  usr\r\n$ ");
            RenderFrame shown = blank_frame();
            shown.mono = s.mono;
            if (read_back) {
                const char* lines[] = {"$ echo line-1", "line-1", "$ ls /", "bin  etc  usr", "$ "};
                for (int r = 0; r < 5; ++r)
                    for (int c = 0; lines[r][c]; ++c) shown.cells[(r * 80 + c) * 2] = static_cast<uint8_t>(lines[r][c]);
                vt.write("\x1b[H\x1b[2J");
                std::string plain;
                Renderer paint(s.caps);
                paint.render(shown, plain);
                vt.write(plain);
            } else {
                scribble(shown, rng, 10);
            }
            VtScreen before(25, 80);
            before.write("\x1b[H\x1b[2J$ echo line-1\r\nline-1\r\n$ ls /\r\nbin  etc  usr\r\n$ ");
            Renderer renderer(s.caps);
            renderer.start(shown, read_back);
            RenderFrame f = shown;
            f.written.fill(0);
            for (int step = 0; step < 30; ++step) {
                RenderFrame previous = f;
                scribble(f, rng, static_cast<int>(rng() % 6));
                if (step % 9 == 4) f.blink = !f.blink;
                if (step % 4 == 2) f.cursor_row = static_cast<uint8_t>(rng() % 25), f.cursor_col = static_cast<uint8_t>(rng() % 80);
                for (int cell = 0; cell < 2000; ++cell)
                    if (f.cells[cell * 2] != previous.cells[cell * 2] || f.cells[cell * 2 + 1] != previous.cells[cell * 2 + 1] ||
                        rng() % 50 == 0)
                        f.written[cell] = 1;  // some writes store what was there already
                std::string out;
                renderer.render(f, out);
                vt.write(out);
                std::string at = where + ", step " + std::to_string(step);
                ASSERT_LE(out.size(), repaint_size(s, f, read_back)) << at << ": larger than a repaint";
                for (int cell = 0; cell < 2000; ++cell) {
                    std::string cell_at = at + ", cell " + std::to_string(cell / 80) + "," + std::to_string(cell % 80);
                    if (read_back || f.written[cell]) {
                        expect_cell(vt.cell(cell / 80, cell % 80), f.cells[cell * 2], f.cells[cell * 2 + 1], s, f.blink,
                                    cell_at);
                    } else {
                        ASSERT_EQ(vt.cell(cell / 80, cell % 80).ch, before.cell(cell / 80, cell % 80).ch)
                            << cell_at << ": a cell the program never wrote was painted";
                    }
                }
            }
        }
    }
}

// A frame that names the rows it changed is rendered as one that names
// none: the renderer looks at fewer rows, and sends the same bytes, through
// blink switches, a resize, a repaint after a child and cursor moves.
TEST(Renderer, FramesNamingTheirChangedRowsSendWhatWholeFramesSend) {
    std::mt19937 rng(77);
    for (const Scheme& s : kSchemes) {
        for (bool read_back : {true, false}) {
            std::string where = std::string(s.name) + (read_back ? ", read back" : ", nothing read back");
            RenderFrame f = blank_frame();
            f.mono = s.mono;
            if (!read_back) f.written.fill(0);
            Renderer whole(s.caps), hinted(s.caps);
            whole.start(f, read_back);
            hinted.start(f, read_back);
            for (int step = 0; step < 40; ++step) {
                RenderFrame previous = f;
                scribble(f, rng, static_cast<int>(rng() % 4));
                if (step % 13 == 6) f.blink = !f.blink;
                if (step % 3 == 1) f.cursor_row = static_cast<uint8_t>(rng() % 25), f.cursor_col = static_cast<uint8_t>(rng() % 80);
                uint32_t rows = 0;
                for (int cell = 0; cell < 2000; ++cell) {
                    if (rng() % 300 == 0) f.written[cell] = 1;  // a store of what was there
                    if (f.cells[cell * 2] != previous.cells[cell * 2] || f.cells[cell * 2 + 1] != previous.cells[cell * 2 + 1])
                        f.written[cell] = 1;
                    if (std::memcmp(f.cells + cell * 2, previous.cells + cell * 2, 2) != 0 ||
                        f.written[cell] != previous.written[cell])
                        rows |= uint32_t{1} << (cell / 80);
                }
                if (step == 20) whole.resize(24, 80), hinted.resize(24, 80);
                if (step == 25) whole.resize(25, 80), hinted.resize(25, 80);
                if (step == 30) whole.invalidate(), hinted.invalidate();
                RenderFrame named = f;
                named.changed_rows = rows;
                std::string expected, got;
                whole.render(f, expected);
                hinted.render(named, got);
                ASSERT_EQ(got, expected) << where << ", step " << step;
            }
        }
    }
}

// A repaint is composed only where the diff is longer than the fewest
// bytes a repaint can take. That bound must never pass the repaint itself
// (the frame could then cost more than a repaint), and must be close to it
// where a marquee changes every cell it owns (else every such frame is
// composed twice).
RenderFrame marquee_frame(int step) {
    RenderFrame f = blank_frame();
    f.written.fill(0);
    const char text[] = "Benchmark message  around the edge ";
    auto put = [&](int row, int col, int k) {
        f.cells[(row * 80 + col) * 2] = static_cast<uint8_t>(text[(k + step) % (sizeof text - 1)]);
        f.written[row * 80 + col] = 1;
    };
    for (int col = 0; col < 80; ++col) put(0, col, col), put(24, col, 200 - col);
    for (int row = 1; row < 24; ++row) put(row, 0, 300 - row), put(row, 79, 80 + row);
    return f;
}

// Stretches of written cells between cells the program never wrote: few
// symbols, runs, blanks at either end of a stretch.
RenderFrame stretches_frame(std::mt19937& rng) {
    const uint8_t chars[] = {' ', ' ', 0, 'x', 'x', 'y', 0xDB};
    const uint8_t attrs[] = {0x07, 0x07, 0x17, 0x70, 0x87, 0x01, 0x00};
    RenderFrame f = blank_frame();
    f.written.fill(0);
    bool few_colours = rng() % 2;
    for (int cell = 0; cell < 2000;) {
        int length = 1 + static_cast<int>(rng() % (rng() % 2 ? 6 : 90));
        bool written = rng() % 2;
        for (int at = cell; at < std::min(2000, cell + length); ++at) {
            f.written[at] = written;
            f.cells[at * 2] = chars[rng() % sizeof chars];
            f.cells[at * 2 + 1] = attrs[rng() % (few_colours ? 2 : sizeof attrs)];
        }
        cell += length;
    }
    return f;
}

// A few short stretches in the colours shown as the terminal's own, where
// a repaint wastes no byte on its pen: a bound a byte too high shows.
RenderFrame sparse_frame(std::mt19937& rng) {
    const uint8_t chars[] = {' ', ' ', 'x', 'x', 'y'};
    RenderFrame f = blank_frame();
    f.written.fill(0);
    for (int stretch = 1 + static_cast<int>(rng() % 4); stretch > 0; --stretch) {
        int start = static_cast<int>(rng() % 2000), length = 1 + static_cast<int>(rng() % (rng() % 3 ? 8 : 130));
        for (int cell = start; cell < std::min(2000, start + length); ++cell) {
            f.written[cell] = 1;
            f.cells[cell * 2] = chars[rng() % sizeof chars];
        }
    }
    return f;
}

TEST(Renderer, TheRepaintBoundNeverPassesTheRepaintAndIsCloseForAMarquee) {
    std::mt19937 rng(99);
    const int sizes[][2] = {{25, 80}, {24, 70}, {30, 100}};
    for (const Scheme& s : kSchemes) {
        for (const auto& size : sizes) {
            std::string where = std::string(s.name) + ", " + std::to_string(size[0]) + "x" + std::to_string(size[1]);
            for (int k = 0; k < 400; ++k) {
                RenderFrame f = k % 4 == 0 ? marquee_frame(k) : k % 4 == 1 ? random_frame(rng)
                              : k % 4 == 2 ? stretches_frame(rng) : sparse_frame(rng);
                if (k % 4 == 1)
                    for (auto& mark : f.written) mark = rng() % 3 != 0;
                f.mono = s.mono;
                f.cursor_start = 0x20;  // hidden: the repaint ends in CSI ? 25 l alone
                Renderer painter(s.caps), fresh(s.caps);
                painter.resize(size[0], size[1]);
                fresh.resize(size[0], size[1]);
                if (k % 4 == 3) painter.show_as_default(0x07), fresh.show_as_default(0x07);
                std::string repaint;
                painter.render(f, repaint);
                ASSERT_EQ(repaint.substr(repaint.size() - 6), "\x1b[?25l");
                repaint.resize(repaint.size() - 6);
                std::size_t bound = fresh.repaint_lower_bound(f);
                std::string at = where + ", frame " + std::to_string(k);
                ASSERT_LE(bound, repaint.size()) << at;
                // A marquee's moves and characters are counted exactly: what
                // the bound leaves out is most of the first pen.
                if (k % 4 == 0 && size[1] == 80 && !s.mono && s.caps.depth == ColorDepth::kAnsi16) {
                    ASSERT_GE(bound + 10, repaint.size()) << at;
                }
            }
        }
    }
}

TEST(Renderer, EachChoiceIsTakenWhereItIsCheapest) {
    RenderCaps caps{ColorDepth::kAnsi16, true, true, true, true, true, false};
    const struct Case {
        const char* name;
        void (*draw)(RenderFrame&);
        const char* expected;  // a part the bytes must hold
    } cases[] = {
        {"erase to the end of the screen", [](RenderFrame& f) {
             for (int i = 0; i < 4000; i += 2) f.cells[i] = ' ', f.cells[i + 1] = 0x1F;
         }, "\x1b[J"},
        {"erase to the end of a line", [](RenderFrame& f) {
             for (int c = 10; c < 80; ++c) f.cells[(3 * 80 + c) * 2 + 1] = 0x40;
         }, "\x1b[K"},
        {"erase a run of cells", [](RenderFrame& f) {
             for (int c = 10; c < 50; ++c) f.cells[(3 * 80 + c) * 2 + 1] = 0x40;
         }, "X"},
        {"repeat a character", [](RenderFrame& f) {
             for (int c = 10; c < 50; ++c) f.cells[(3 * 80 + c) * 2] = 0xCD;
         }, "\xe2\x95\x90\x1b[39b"},
        {"rewrite a short gap", [](RenderFrame& f) {
             f.cells[(3 * 80 + 10) * 2] = 'a', f.cells[(3 * 80 + 12) * 2] = 'b';
         }, "a b"},
        {"erase a row, then paint the text between its blanks", [](RenderFrame& f) {
             for (int c = 0; c < 80; c += 2) f.cells[(5 * 80 + c) * 2] = ' ', f.cells[(5 * 80 + c) * 2 + 1] = 0x40;
             for (int c = 1; c < 80; c += 2) f.cells[(5 * 80 + c) * 2] = 'z';
         }, "\x1b[6H\x1b[0;30;41m\x1b[K"},
    };
    for (const Case& c : cases) {
        RenderFrame shown = blank_frame();
        for (int i = 0; i < 4000; i += 2) shown.cells[i] = static_cast<uint8_t>('A' + i % 26);
        for (int c2 = 0; c2 < 80; ++c2) shown.cells[(3 * 80 + c2) * 2] = ' ';
        Renderer renderer(caps);
        renderer.start(shown);
        RenderFrame f = shown;
        c.draw(f);
        std::string out;
        renderer.render(f, out);
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ": " << out;
        VtScreen vt(25, 80);
        Renderer paint(caps);
        std::string first;
        paint.render(shown, first);
        vt.write(first);
        vt.write(out);
        for (int cell = 0; cell < 2000; ++cell)
            ASSERT_EQ(vt.cell(cell / 80, cell % 80).ch, cp437_to_unicode(f.cells[cell * 2])) << c.name << " cell " << cell;
    }
}

// A run that starts from a screen the terminal shows (read back) and
// switches the blink mode before its first frame: the cells with bit 7 look
// different now although their bytes are the same, and must be repainted.
TEST(Renderer, BlinkSwitchBeforeTheFirstFrameRepaintsCellsWithBit7) {
    for (bool blink_at_start : {true, false}) {
        RenderFrame shown = blank_frame();
        shown.blink = blink_at_start;
        for (int c = 0; c < 5; ++c) shown.cells[c * 2 + 1] = 0x87;
        VtScreen vt(25, 80);
        Renderer first;  // the run before, which left the screen showing
        first.start(blank_frame(), false);
        vt.write(render(first, shown));
        Renderer renderer;
        renderer.start(shown, true);
        RenderFrame switched = shown;
        switched.blink = !blink_at_start;
        vt.write(render(renderer, switched));
        expect_shows(vt, switched, ColorDepth::kAnsi16, blink_at_start ? "to bright" : "to blink");
    }
}

TEST(Renderer, WithoutReadBackOnlyWrittenCellsArePaintedEvenWhenUnchanged) {
    RenderFrame shown = blank_frame();
    Renderer renderer;
    renderer.start(shown, false);
    RenderFrame f = shown;
    f.written.fill(0);
    std::string out;
    renderer.render(f, out);
    EXPECT_EQ(out, "") << "nothing written, nothing sent";
    for (int c = 5; c < 8; ++c) f.written[2 * 80 + c] = 1;  // blanks over blanks
    renderer.render(f, out);
    EXPECT_NE(out.find("   "), std::string::npos) << out;
    EXPECT_LT(out.size(), 60u) << out;
}

// ---- Scrolls: frames that are the one before with columns moved up or
// down (as fenk's vertical pull-apart and a pager's scrolling make them).

// A screen where every cell differs from its neighbours.
RenderFrame patterned_frame() {
    RenderFrame f;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            f.cells[(r * 80 + c) * 2] = static_cast<uint8_t>(33 + (r * 7 + c) % 94),
                             f.cells[(r * 80 + c) * 2 + 1] = r % 2 ? 0x1F : 0x4E;
    return f;
}

// Moves columns first..last (every other one when alternate, the next one
// the other way) by rows, blanks entering in attr.
void shift_columns(RenderFrame& f, int first, int last, int rows, bool alternate, uint8_t attr) {
    for (int c = first; c <= last; ++c) {
        int by = alternate && (c - first) % 2 ? -rows : rows;
        RenderFrame before = f;
        for (int r = 0; r < 25; ++r) {
            int from = r + by;
            bool inside = from >= 0 && from < 25;
            f.cells[(r * 80 + c) * 2] = inside ? before.cells[(from * 80 + c) * 2] : ' ';
            f.cells[(r * 80 + c) * 2 + 1] = inside ? before.cells[(from * 80 + c) * 2 + 1] : attr;
        }
    }
}

// A renderer that may scroll beside one that may not, fed the same frames:
// what the first sends goes to the screen, and the bytes of both are
// counted from the second frame on (the first paint is the same for both).
struct ScrollComparison {
    Renderer renderer, plain;
    std::size_t sent = 0, sent_plain = 0;
    bool counting = false;

    ScrollComparison(const RenderCaps& caps, int rows, int cols)
        : renderer(caps), plain(RenderCaps{caps.depth, true, true, caps.bce, caps.rep, caps.ech, caps.erase_plain_only}) {
        renderer.resize(rows, cols);
        plain.resize(rows, cols);
    }

    void render(const RenderFrame& f, VtScreen& vt) {
        std::string out, unused;
        renderer.render(f, out);
        plain.render(f, unused);
        if (counting) sent += out.size(), sent_plain += unused.size();
        counting = true;
        vt.write(out);
    }
};

TEST(Renderer, ShiftedColumnsAreScrolledAndShowExactly) {
    const struct Terminal {
        Scheme scheme;
        int rows, cols;
    } terminals[] = {
        {{"margins, bce", {ColorDepth::kAnsi16, true, true, true, true, true, false, true, true}, false}, 25, 80},
        {{"margins, no bce", {ColorDepth::kAnsi16, true, true, false, false, false, false, true, true}, false}, 25, 80},
        {{"margins, larger terminal", {ColorDepth::kVga, true, true, true, true, true, false, true, true}, false}, 30, 100},
        {{"scrolls without margins", {ColorDepth::kAnsi16, true, true, true, true, true, false, true, false}, false}, 25, 80},
        {{"tmux-like", {ColorDepth::kAnsi16, true, true, true, true, true, true, true, false}, false}, 25, 80},
    };
    for (const Terminal& t : terminals) {
        const Scheme& s = t.scheme;
        VtScreen vt(t.rows, t.cols);
        if (t.rows > 25) vt.write("\x1b[27;1Hbelow\x1b[1;90Hbeside");
        RenderFrame f = patterned_frame();
        ScrollComparison both(s.caps, t.rows, t.cols);
        both.render(f, vt);
        for (int step = 0; step < 12; ++step) {
            if (step < 6) shift_columns(f, 0, 79, 1 + step % 2, true, 0x4E);            // alternate columns
            else if (step < 9) shift_columns(f, 0, 79, step == 6 ? 3 : -1, false, 0x07);  // the whole screen
            else shift_columns(f, 10, 39, step % 2 ? 2 : -2, false, 0x1F);             // a block of columns
            f.cells[(12 * 80 + 40) * 2] = static_cast<uint8_t>('a' + step);              // and a change besides
            both.render(f, vt);
            std::string at = std::string(s.name) + ", step " + std::to_string(step);
            for (int cell = 0; cell < 2000; ++cell)
                expect_cell(vt.cell(cell / 80, cell % 80), f.cells[cell * 2], f.cells[cell * 2 + 1], s, f.blink,
                            at + ", cell " + std::to_string(cell / 80) + "," + std::to_string(cell % 80));
        }
        if (t.rows > 25) {
            EXPECT_EQ(vt.cell(26, 0).ch, U'b') << "a row below the PC screen is left alone";
            EXPECT_EQ(vt.cell(0, 89).ch, U'b') << "a column beside it is left alone";
        }
        if (s.caps.margins) EXPECT_LT(both.sent * 2, both.sent_plain) << s.name << ": scrolls should halve the bytes";
        else EXPECT_LE(both.sent, both.sent_plain) << s.name;
    }
}

// Without margins, columns pulled apart (every other one up, the rest
// down) still gain from scrolling the whole width one way: half the
// columns are then right, and the rows that entered need less paint.
TEST(Renderer, ColumnsPulledApartScrollTheWholeWidthWithoutMargins) {
    const RenderCaps caps{ColorDepth::kAnsi16, true, true, true, true, true, false, true, false};
    const Scheme scheme{"scrolls without margins", caps, false};
    VtScreen vt(25, 80);
    RenderFrame f = patterned_frame();
    ScrollComparison both(caps, 25, 80);
    both.render(f, vt);
    for (int step = 0; step < 8; ++step) {
        shift_columns(f, 0, 79, 3, true, 0x07);
        both.render(f, vt);
        for (int cell = 0; cell < 2000; ++cell)
            expect_cell(vt.cell(cell / 80, cell % 80), f.cells[cell * 2], f.cells[cell * 2 + 1], scheme, f.blink,
                        "step " + std::to_string(step) + ", cell " + std::to_string(cell));
    }
    EXPECT_LT(both.sent * 20, both.sent_plain * 19) << "at least 5 % fewer bytes than painting";
}

// Moves rows first..last by rows (positive up), blanks entering in attr.
void shift_rows(RenderFrame& f, int first, int last, int rows, uint8_t attr) {
    RenderFrame before = f;
    for (int r = first; r <= last; ++r) {
        int from = r + rows;
        for (int c = 0; c < 80; ++c) {
            bool inside = from >= first && from <= last;
            f.cells[(r * 80 + c) * 2] = inside ? before.cells[(from * 80 + c) * 2] : ' ';
            f.cells[(r * 80 + c) * 2 + 1] = inside ? before.cells[(from * 80 + c) * 2 + 1] : attr;
        }
    }
}

// The frames of the halves of the screen scrolling towards the middle, then
// away from it, then of columns pulled apart: bands of rows that move their
// own ways, and rows where blanks come between the text.
std::vector<RenderFrame> band_frames() {
    std::vector<RenderFrame> frames{patterned_frame()};
    RenderFrame f = frames.back();
    for (int step = 0; step < 12; ++step) {
        int toward = step < 6 ? 1 : -1;
        shift_rows(f, 0, 11, -toward, 0x4E);
        shift_rows(f, 12, 24, toward, 0x4E);
        frames.push_back(f);
    }
    for (int step = 0; step < 8; ++step) {
        shift_columns(f, 0, 79 - 2 * step, 1 + step % 2, true, 0x4E);
        frames.push_back(f);
    }
    return frames;
}

// Without margins, bands of rows that moved their own ways scroll each in a
// region of its own, and rows of text between blanks are erased first; in
// every scheme the terminal shows each frame exactly, and a taller
// terminal keeps its rows below the PC screen.
TEST(Renderer, RowBandsAndErasedRowsShowExactlyInEveryScheme) {
    for (const Scheme& base : kSchemes) {
        for (int rows : {25, 30}) {
            Scheme s = base;
            s.caps.scroll = true;
            VtScreen vt(rows, 80);
            if (rows > 25) vt.write("\x1b[27;1Hbelow");
            Renderer renderer(s.caps);
            renderer.resize(rows, 80);
            int index = 0;
            for (RenderFrame f : band_frames()) {
                f.mono = s.mono;
                std::string out;
                renderer.render(f, out);
                vt.write(out);
                std::string at = std::string(s.name) + ", " + std::to_string(rows) + " rows, frame " + std::to_string(index++);
                for (int cell = 0; cell < 2000; ++cell)
                    expect_cell(vt.cell(cell / 80, cell % 80), f.cells[cell * 2], f.cells[cell * 2 + 1], s, f.blink,
                                at + ", cell " + std::to_string(cell / 80) + "," + std::to_string(cell % 80));
            }
            if (rows > 25) {
                EXPECT_EQ(vt.cell(26, 0).ch, U'b') << s.name << ": a row below the PC screen is left alone";
            }
        }
    }
}

// The halves scrolling towards the middle and away cost a few lines each
// in their regions, where painting them costs most of the screen.
TEST(Renderer, RowBandsScrollOnTheirOwnWithoutMargins) {
    const RenderCaps caps{ColorDepth::kAnsi16, true, true, true, true, true, false, true, false};
    VtScreen vt(25, 80);
    ScrollComparison both(caps, 25, 80);
    std::vector<RenderFrame> frames = band_frames();
    for (std::size_t k = 0; k <= 12; ++k) both.render(frames[k], vt);
    EXPECT_LT(both.sent * 4, both.sent_plain) << "a quarter of the bytes of painting, at most";
}

}  // namespace

