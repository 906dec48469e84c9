/*
 * Draws the 80 x 25 screen on the user's terminal and takes that terminal in and out of raw mode.
 * The output functions gather their bytes in one string and hand it to send, which writes it to
 * the terminal and the recording. size_read sets fits, which decides between the renderer and the
 * one-line notice. outer_open must come first, then outer_begin, which gives the renderer its
 * starting frame before outer_present sends changes; outer_leave and outer_return bracket a stop.
 */
#include "outer_terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/host/fd_write.h"
#include "platform/automation/recording.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/tty.h"

namespace {

constexpr int kRows = 25, kCols = 80;
// Colours are reset before the erase, because many terminals fill erased cells with the current
// background.
constexpr const char* kClear = "\x1b[0m\x1b[H\x1b[2J";

void send(OuterTerminal* outer, const std::string& bytes) {
    if (bytes.empty()) return;
    if (outer->fd >= 0) fd_write_all(outer->fd, bytes.data(), bytes.size());
    recording_write(bytes);
}

RenderCaps caps_of(const TtyCaps& tty) {
    RenderCaps caps;
    const char* forced = std::getenv("BATKIT_COLORS");
    const char* colorterm = std::getenv("COLORTERM");
    // BATKIT_COLORS, when set, overrides COLORTERM: a value other than "vga" gives 16 colours even
    // on a truecolor terminal.
    bool vga = forced ? std::strcmp(forced, "vga") == 0
                      : colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
    caps.depth = vga ? ColorDepth::kVga : ColorDepth::kAnsi16;
    caps.bright = tty.colors < 0 || tty.colors >= 16 || vga;
    caps.blink = tty.blink || tty.colors < 0;
    caps.bce = tty.bce;
    caps.rep = tty.rep;
    caps.ech = tty.ech;
    return caps;
}

RenderFrame frame_of(const HostScreen& screen) {
    RenderFrame frame;
    std::memcpy(frame.cells, screen.cells, sizeof frame.cells);
    frame.cursor_row = screen.cursor_row;
    frame.cursor_col = screen.cursor_col;
    frame.cursor_start = screen.cursor_start;
    frame.cursor_end = screen.cursor_end;
    frame.blink = screen.blink;
    return frame;
}

// The terminal as the clear leaves it: blanks in the default colours, which
// the renderer takes for the PC's light grey on black.
RenderFrame blank_frame(bool blink) {
    RenderFrame frame;
    for (int i = 0; i < kRows * kCols; ++i) frame.cells[i * 2] = ' ', frame.cells[i * 2 + 1] = 0x07;
    frame.blink = blink;
    return frame;
}

std::string notice_text(int rows, int cols) {
    std::string text = "batkit: " + std::to_string(cols) + " x " + std::to_string(rows) +
                       " is too small; the PC screen needs 80 x 25";
    // Cut to the width so that it stays on one line: for 40 x 20 the text has 57 characters and 40
    // are kept; a width of 0 or less leaves it empty.
    if (static_cast<int>(text.size()) > cols) text.resize(static_cast<std::size_t>(cols > 0 ? cols : 0));
    return text;
}

// Clears the terminal and draws the screen from nothing, or the notice.
void redraw(OuterTerminal* outer, const HostScreen& screen, std::string bytes) {
    bytes += kClear;
    if (outer->fits) {
        // The renderer is told the terminal is blank, so render adds only what differs from the
        // clear just queued.
        outer->renderer.start(blank_frame(screen.blink), true);
        outer->renderer.render(frame_of(screen), bytes);
    } else {
        bytes += notice_text(outer->rows, outer->cols);
    }
    send(outer, bytes);
}

void size_read(OuterTerminal* outer) {
    // Without a terminal the 80 x 25 set in outer_open stands and fits stays true, so frames are
    // still rendered for the recording.
    if (outer->fd < 0) return;
    int rows = kRows, cols = kCols;
    tty_size(outer->fd, &rows, &cols);
    outer->rows = rows, outer->cols = cols;
    outer->fits = rows >= kRows && cols >= kCols;
    if (outer->fits) outer->renderer.resize(rows, cols);  // no erase reaches beyond the PC screen
}

bool raw_enter(OuterTerminal* outer) {
    if (!tty_raw(outer->fd, &outer->saved, &outer->raw)) return false;
    outer->raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    outer->raw.c_iflag &= ~static_cast<tcflag_t>(IXOFF);
    ::tcsetattr(outer->fd, TCSADRAIN, &outer->raw);
    return true;
}

}  // namespace

void outer_open(OuterTerminal* outer) {
    const char* term = std::getenv("TERM");
    // The renderer is replaced before size_read, which passes the terminal's size to it; the other
    // order would lose that size.
    outer->renderer = Renderer(caps_of(tty_caps(term ? term : "")), charset_glyphs());
    outer->fd = tty_open();
    if (outer->fd >= 0 && !raw_enter(outer)) {
        ::close(outer->fd);
        outer->fd = -1;
    }
    outer->raw_on = outer->fd >= 0;
    outer->rows = kRows, outer->cols = kCols, outer->fits = true;
    size_read(outer);
}

void outer_begin(OuterTerminal* outer, const HostScreen& screen) { redraw(outer, screen, ""); }

void outer_present(OuterTerminal* outer, const HostScreen& screen, const std::string& extra) {
    std::string bytes = extra;
    if (outer->fits) outer->renderer.render(frame_of(screen), bytes);
    send(outer, bytes);
}

void outer_resized(OuterTerminal* outer, const HostScreen& screen) {
    bool fitted = outer->fits;
    int rows = outer->rows, cols = outer->cols;
    size_read(outer);
    // A repeated report of the same size costs nothing while the screen fits. When it does not
    // fit, the notice is always written again, as it names the size.
    if (outer->fits && fitted && rows == outer->rows && cols == outer->cols) return;
    if (outer->fits && fitted && outer->rows <= rows && outer->cols <= cols) {
        // Smaller but still large enough: terminals may reflow; draw again.
        outer->renderer.invalidate();
    }
    redraw(outer, screen, "");
}

int outer_last_used_row(const HostScreen& screen) {
    // A cursor in column 0 has not used its row: at row 5, column 0 the search starts from 4, at
    // column 3 from 5. An untouched screen with the cursor at the top left gives -1.
    int last = screen.cursor_col > 0 ? screen.cursor_row : screen.cursor_row - 1;
    for (int row = kRows - 1; row > last; --row)
        for (int col = 0; col < kCols; ++col) {
            const uint8_t* cell = screen.cells + (row * kCols + col) * 2;
            // A blank counts as used when its background is coloured: attribute 0x17 does, 0x07
            // does not. Bit 7 is left out of the test.
            if ((cell[0] != ' ' && cell[0] != 0) || (cell[1] & 0x70) != 0) {
                last = row;
                break;
            }
        }
    return last;
}

void outer_leave(OuterTerminal* outer, const HostScreen& screen, const std::string& reset) {
    std::string bytes = reset;
    if (outer->fits) {
        RenderFrame frame = frame_of(screen);
        int last = outer_last_used_row(screen);
        frame.cursor_row = static_cast<uint8_t>(last < 0 ? 0 : last);
        frame.cursor_col = 0;
        outer->renderer.finish(frame, bytes);
        // With no row used the cursor stays on the top line and no newline is sent.
        if (last >= 0) bytes += "\r\n";
    } else {
        bytes += "\x1b[0m\x1b[?25h\r\n";
    }
    send(outer, bytes);
    if (outer->raw_on) tty_restore(outer->fd, outer->saved);
    outer->raw_on = false;
}

void outer_return(OuterTerminal* outer, const HostScreen& screen, const std::string& restore) {
    if (outer->fd < 0) return;
    outer->raw_on = raw_enter(outer);
    // The terminal may have changed size during the stop, so it is measured again before the
    // redraw picks screen or notice.
    size_read(outer);
    redraw(outer, screen, restore);
}
