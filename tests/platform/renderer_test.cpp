// The renderer's bytes, played into a terminal emulator, must leave the
// terminal showing what video memory holds: characters, colours, blink or
// bright backgrounds, the cursor.
#include <gtest/gtest.h>

#include <random>

#include "platform/cp437.h"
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

}  // namespace
