// Read-back of the terminal's screen: the sources and the mappings back to
// PC cells. Rows and columns from 0; cells row * 80 + col.
#include "platform/terminal/readback.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/pc/cp437.h"
#include "platform/terminal/readback_host.h"
#include "platform/terminal/tty.h"

extern char** environ;

namespace {

constexpr int kRows = 25, kCols = 80;
// ANSI has red in bit 0 and blue in bit 2, the PC the other way round, so the two bits swap: 1
// becomes 4 and 3 becomes 6.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint32_t kVgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Both parsers start with this, so rows the source does not reach stay grey-on-black spaces, and a
// failed parse may already have wiped the old contents.
void blank(ReadBack* out) {
    for (int i = 0; i < kRows * kCols; ++i) out->cells[i * 2] = ' ', out->cells[i * 2 + 1] = 0x07;
    out->cursor_row = out->cursor_col = 0;
}

// Nearest VGA text colour of an RGB colour (exact for the palette itself).
int nearest_vga(uint32_t rgb) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        // Red is not masked, so rgb must stay within 0xFFFFFF. The signed type lets the
        // differences go below zero.
        long dr = static_cast<long>(rgb >> 16) - static_cast<long>(kVgaRgb[i] >> 16);
        long dg = static_cast<long>(rgb >> 8 & 0xFF) - static_cast<long>(kVgaRgb[i] >> 8 & 0xFF);
        long db = static_cast<long>(rgb & 0xFF) - static_cast<long>(kVgaRgb[i] & 0xFF);
        long distance = dr * dr + dg * dg + db * db;
        // Strictly less, so a tie goes to the lower index.
        if (best_distance < 0 || distance < best_distance) best = i, best_distance = distance;
    }
    return best;
}

// Bit 3, the bright half of the palette, means the same on both sides: 9 becomes 12.
int pc_of_ansi(int index) { return kPcOfAnsi[index & 7] | (index & 8); }

// PC colour of an xterm 256-colour index.
int pc_of_256(int n) {
    if (n < 16) return pc_of_ansi(n);
    if (n < 232) {
        constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
        // Indexes 16 to 231 are a 6x6x6 cube with red changing slowest. For 208, 192 splits into
        // levels 5, 2, 0, which is 255, 135, 0; brown (6) and light red (12) are equally near, and
        // 6 wins.
        n -= 16;
        return nearest_vga(static_cast<uint32_t>(kLevels[n / 36] << 16 | kLevels[n / 6 % 6] << 8 | kLevels[n % 6]));
    }
    // The last 24 indexes are a grey ramp from 8 to 238 in steps of 10.
    uint32_t gray = static_cast<uint32_t>(8 + 10 * (n - 232));
    return nearest_vga(gray << 16 | gray << 8 | gray);
}

// The SGR state of the captured text.
struct Pen {
    int fg = -1, bg = -1;  // PC colour, -1 default
    bool bold = false, blink = false, reverse = false, underline = false;
};

// Mono ignores the colours. Reverse wins over underline and drops bold, so bold underline gives
// 0x09 and blinking reverse gives 0xF0.
uint8_t attr_of(const Pen& p, bool mono) {
    if (mono) {
        uint8_t attr = p.reverse ? 0x70 : (p.underline ? 0x01 : 0x07);
        if (p.bold && !p.reverse) attr |= 0x08;
        return static_cast<uint8_t>(attr | (p.blink ? 0x80 : 0));
    }
    int fg = p.fg < 0 ? 7 : p.fg, bg = p.bg < 0 ? 0 : p.bg;
    // Bold brightens the foreground before the swap, so bold reverse in default colours becomes
    // black on bright white. A background has three colour bits, so its brightness goes into bit
    // 7, shared with blink: the result is 0xF0.
    if (p.bold && fg < 8) fg |= 8;
    if (p.reverse) std::swap(fg, bg);
    return static_cast<uint8_t>((fg & 15) | (bg & 7) << 4 | ((bg & 8) || p.blink ? 0x80 : 0));
}

// Applies the parameters of one SGR sequence ("1;37;44", colons as semicolons).
void sgr_apply(Pen& p, std::string_view params) {
    int values[32];
    int n = 0, value = 0;
    bool any = false;
    for (char c : params) {
        // The cap keeps a long run of digits from overflowing. An empty parameter counts as 0, so
        // "1;;4" reads as 1, 0, 4, and values past the 32nd are dropped.
        if (c >= '0' && c <= '9') value = std::min(value * 10 + (c - '0'), 99999), any = true;
        else if (n < 32) values[n++] = any ? value : 0, value = 0, any = false;
    }
    // The last value has no separator after it. Empty parameters still store one 0 here, which is
    // how a bare "ESC [ m" resets the pen.
    if (n < 32) values[n++] = any ? value : 0;
    for (int i = 0; i < n; ++i) {
        int v = values[i];
        if (v == 0) p = Pen{};
        else if (v == 1) p.bold = true;
        else if (v == 4) p.underline = true;
        else if (v == 5 || v == 6) p.blink = true;
        else if (v == 7) p.reverse = true;
        else if (v == 22) p.bold = false;
        else if (v == 24) p.underline = false;
        else if (v == 25) p.blink = false;
        else if (v == 27) p.reverse = false;
        else if (v >= 30 && v <= 37) p.fg = pc_of_ansi(v - 30);
        else if (v >= 40 && v <= 47) p.bg = pc_of_ansi(v - 40);
        else if (v >= 90 && v <= 97) p.fg = pc_of_ansi(v - 90 + 8);
        else if (v >= 100 && v <= 107) p.bg = pc_of_ansi(v - 100 + 8);
        else if (v == 39) p.fg = -1;
        else if (v == 49) p.bg = -1;
        else if ((v == 38 || v == 48) && i + 1 < n) {
            // The values that belong to the colour are stepped over, or "38;5;1" would also turn
            // on blink and bold.
            int& target = v == 38 ? p.fg : p.bg;
            if (values[i + 1] == 5 && i + 2 < n) {
                target = pc_of_256(std::min(values[i + 2], 255));
                i += 2;
            } else if (values[i + 1] == 2 && i + 4 < n) {
                // Each component must fit in 8 bits, or it would spill into its neighbour when
                // they are joined.
                auto component = [](int v) { return static_cast<uint32_t>(std::min(v, 255)); };
                target = nearest_vga(component(values[i + 2]) << 16 | component(values[i + 3]) << 8 |
                                     component(values[i + 4]));
                i += 4;
            }
        }
    }
}

// Characters that take two cells.
bool is_wide(char32_t c) {
    // The tmux parser advances two columns for these, so a character misjudged here shifts the
    // rest of its row.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

// Characters that take no cell of their own (combining marks, joiners).
bool is_zero_width(char32_t c) {
    // The parser skips these without advancing the column.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F);
}

// Look-alikes for characters code page 437 lacks.
struct LookAlike {
    char32_t from;
    uint8_t code;
};
constexpr LookAlike kLookAlikes[] = {
    {U'╭', 0xDA}, {U'╮', 0xBF}, {U'╰', 0xC0}, {U'╯', 0xD9}, {U'━', 0xC4}, {U'┃', 0xB3}, {U'┏', 0xDA},
    {U'┓', 0xBF}, {U'┗', 0xC0}, {U'┛', 0xD9}, {U'‘', '\''}, {U'’', '\''}, {U'“', '"'},  {U'”', '"'},
    {U'–', '-'},  {U'—', '-'},  {U'…', '.'},  {U'\u00A0', 0xFF},
};

// Goes from the exact mapping to the control glyphs, then the look-alikes, then '?', so a
// look-alike never replaces a character the code page has. The loop covers 1 to 0x1F and then
// jumps to 0x7F.
uint8_t code_of(char32_t c) {
    int code = cp437_from_unicode(c);
    if (code >= 0) return static_cast<uint8_t>(code);
    // The glyphs of the control codes, which typed text never maps to.
    for (int control = 1; control < 0x80; control = control == 0x1F ? 0x7F : control + 1)
        if (cp437_to_unicode(static_cast<uint8_t>(control)) == c) return static_cast<uint8_t>(control);
    for (const LookAlike& l : kLookAlikes)
        if (l.from == c) return l.code;
    return '?';
}

// Decodes one UTF-8 character at text[*i]; a broken sequence gives U+FFFD.
char32_t utf8_next(std::string_view text, std::size_t* i) {
    // At least one byte is always consumed, so a caller's loop moves on even over broken text. *i
    // must be inside the text.
    unsigned char b = static_cast<unsigned char>(text[(*i)++]);
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && more == 0) return 0xFFFD;
    char32_t c = more == 3 ? b & 0x07 : more == 2 ? b & 0x0F : more == 1 ? b & 0x1F : b;
    for (int k = 0; k < more; ++k) {
        // The byte that breaks a sequence is not consumed and starts the next character. A whole
        // one, E2 94 80, builds up 0x02, 0x94, 0x2500.
        if (*i >= text.size() || (static_cast<unsigned char>(text[*i]) & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (static_cast<unsigned char>(text[(*i)++]) & 0x3F);
    }
    return c;
}

// ---- tmux

// Runs tmux with the arguments and answers what it printed; "" on failure.
std::string tmux_output(const char* const* args) {
    int pipe_fds[2];
    // Close-on-exec keeps both pipe ends out of tmux; the copy made onto its standard output does
    // not carry the flag and stays open.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "tmux", &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    // The parent's write end is closed by now; while it stayed open, the read loop would never see
    // the end of the output.
    std::string text;
    if (spawned == 0) {
        char buffer[8192];
        for (;;) {
            // Output is drained before the wait, since tmux could block on a full pipe and never
            // exit.
            ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
            if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) break;
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A failed run may have printed part of its answer, so all of it is dropped.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
    }
    ::close(pipe_fds[0]);
    return text;
}

bool read_tmux(int, bool mono, ReadBack* out) {
    const char* tmux = std::getenv("TMUX");
    const char* pane = std::getenv("TMUX_PANE");
    if (!tmux || !*tmux || !pane || !*pane) return false;
    // Two tmux commands in one run, split by the ";" argument: the cursor line comes first, as the
    // parser expects, then the 25 rows with their colour sequences (-e) and trailing spaces (-N).
    const char* args[] = {"tmux", "display", "-p", "-t", pane, "#{cursor_x} #{cursor_y}", ";",
                          "capture-pane", "-e", "-p", "-N", "-t", pane, "-S", "0", "-E", "24", nullptr};
    std::string text = tmux_output(args);
    return !text.empty() && readback_parse_tmux(text, mono, out);
}

// ---- Linux console

// The console's screen memory, read where the run may (the device belongs
// to root and the tty group).
[[gnu::noinline]] bool read_vcsa_device(const char* path, ReadBack* out) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string data;
    char buffer[16384];
    // A read error just ends the loop; the parser then rejects data that is too short for its
    // header.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) data.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    ::close(fd);
    return readback_parse_vcsa(reinterpret_cast<const uint8_t*>(data.data()), data.size(), out);
}

bool read_vcsa(int tty, bool, ReadBack* out) {
    uint64_t device = tty < 0 ? 0 : tty_device(tty);  // the console itself, not /dev/tty
    // On Linux, major 4 with minors 1 to 63 is a virtual console, and /dev/vcsa has the same
    // number: minor 3 is read from /dev/vcsa3. No tty gives device 0, which fails here.
    if (major(device) != 4 || minor(device) < 1 || minor(device) > 63) return false;
    char path[32];
    std::snprintf(path, sizeof path, "/dev/vcsa%u", minor(device));
    return read_vcsa_device(path, out);
}

struct Source {
    const char* name;
    // False means this source cannot answer and the next is tried.
    bool (*read)(int tty, bool mono, ReadBack* out);
};
constexpr Source kSources[] = {{"host", readback_host_read}, {"tmux", read_tmux}, {"vcsa", read_vcsa}};

}  // namespace

// Sources are tried in table order and the first success wins. On false, out may have been blanked
// by a source that failed part way.
bool readback_screen(int tty, bool mono, ReadBack* out) {
    for (const Source& source : kSources)
        if (source.read(tty, mono, out)) return true;
    return false;
}

bool readback_parse_tmux(std::string_view text, bool mono, ReadBack* out) {
    blank(out);
    std::size_t eol = text.find('\n');
    if (eol == std::string_view::npos) return false;
    unsigned x = 0, y = 0;
    // sscanf needs a terminated string, which a view does not promise.
    std::string first(text.substr(0, eol));
    if (std::sscanf(first.c_str(), "%u %u", &x, &y) != 2) return false;
    // A pane may be larger than the PC screen: a cursor at column 100 is put at 79.
    out->cursor_row = static_cast<uint8_t>(y < kRows ? y : kRows - 1);
    out->cursor_col = static_cast<uint8_t>(x < kCols ? x : kCols - 1);
    Pen pen;  // tmux carries the pen from line to line
    std::size_t i = eol + 1;
    for (int row = 0; row < kRows && i < text.size(); ++row) {
        int col = 0;
        while (i < text.size() && text[i] != '\n') {
            if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
                // A sequence ends at its first byte from 0x40 to 0x7E. Those ending in 'm' change
                // the pen and the others are skipped.
                std::size_t end = i + 2;
                while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
                if (end < text.size() && text[end] == 'm') sgr_apply(pen, text.substr(i + 2, end - i - 2));
                // For a sequence cut off by the end of the text this goes one past the size, so
                // the loops must test with "less than".
                i = end + 1;
                continue;
            }
            char32_t c = utf8_next(text, &i);
            // Also drops an ESC that does not start a "[" sequence.
            if (c < 0x20 || is_zero_width(c)) continue;
            int width = is_wide(c) ? 2 : 1;
            for (int k = 0; k < width; ++k, ++col) {
                // The column keeps counting past 79, so the rest of a wide line is consumed
                // without being stored, and a wide character at column 79 leaves one half.
                if (col >= kCols) continue;
                out->cells[(row * kCols + col) * 2] = code_of(c);
                out->cells[(row * kCols + col) * 2 + 1] = attr_of(pen, mono);
            }
        }
        if (i < text.size()) ++i;  // the line's end
    }
    return true;
}

// The data is four header bytes (rows, columns, cursor column, cursor row), then a character and
// an attribute byte for each cell.
bool readback_parse_vcsa(const uint8_t* data, std::size_t size, ReadBack* out) {
    blank(out);
    if (size < 4) return false;
    int rows = data[0], cols = data[1];
    // Checked before any cell is read: 25 x 80 needs 4004 bytes.
    if (rows == 0 || cols == 0 || size < 4 + static_cast<std::size_t>(rows) * cols * 2) return false;
    // Reading steps by the console's own width and writing by 80. At 132 columns, row 1 starts at
    // byte 268 but goes to cell 80.
    for (int row = 0; row < std::min(rows, kRows); ++row)
        for (int col = 0; col < std::min(cols, kCols); ++col) {
            // The console's glyph index is the code page 437 code with the
            // PC font it loads by default; the attribute is the VGA one.
            out->cells[(row * kCols + col) * 2] = data[4 + (row * cols + col) * 2];
            out->cells[(row * kCols + col) * 2 + 1] = data[4 + (row * cols + col) * 2 + 1];
        }
    out->cursor_col = static_cast<uint8_t>(std::min<int>(data[2], kCols - 1));
    out->cursor_row = static_cast<uint8_t>(std::min<int>(data[3], kRows - 1));
    return true;
}

// Reduces a stored cell to what a read-back can tell of it, so that different bytes that look
// alike compare equal.
uint16_t readback_shown_form(uint8_t ch, uint8_t attr, bool mono) {
    if (ch == 0) ch = ' ';
    if (mono) {
        // Without foreground or background bits a mono cell is invisible, whatever its character,
        // and counts as a plain space.
        if ((attr & 0x77) == 0) return 0x0700 | ' ';
        uint8_t blink = attr & 0x80;
        // Reverse loses its bright bit, and other attributes become underline or normal and keep
        // it: 0xF8 becomes 0xF0, 0x0A becomes 0x0F. Blink is saved above and put back after.
        if ((attr & 0x77) == 0x70) attr = 0x70;
        else attr = static_cast<uint8_t>(((attr & 0x07) == 0x01 ? 0x01 : 0x07) | (attr & 0x08));
        attr |= blink;
    }
    return static_cast<uint16_t>(attr << 8 | ch);
}

// Where the assumed cell would look just like the one read, its exact bytes are put back: an
// assumed character 0 in 0x1E reads as a space in 0x1E and becomes 0 again. Cells that differ keep
// what was read.
void readback_merge(ReadBack* read, const uint8_t* assumed, bool mono) {
    for (int cell = 0; cell < kRows * kCols; ++cell) {
        uint16_t shown = static_cast<uint16_t>(read->cells[cell * 2 + 1] << 8 | read->cells[cell * 2]);
        if (readback_shown_form(assumed[cell * 2], assumed[cell * 2 + 1], mono) == shown) {
            read->cells[cell * 2] = assumed[cell * 2];
            read->cells[cell * 2 + 1] = assumed[cell * 2 + 1];
        }
    }
}

// ---- the mapping, for sources that hold a terminal's cells already

uint8_t readback_code(char32_t c) { return code_of(c); }

// Clamped because an index past 255 would give a grey beyond the ramp and a negative one would
// pass as a basic colour.
int readback_color_of_index(int index) { return pc_of_256(std::clamp(index, 0, 255)); }

int readback_color_of_rgb(uint32_t rgb) { return nearest_vga(rgb); }

// Goes through the same rules as captured tmux text, so a negative colour means the default here
// too.
uint8_t readback_attribute(const ReadBackLook& look, bool mono) {
    Pen pen;
    pen.fg = look.fg, pen.bg = look.bg;
    pen.bold = look.bold, pen.blink = look.blink, pen.reverse = look.reverse, pen.underline = look.underline;
    return attr_of(pen, mono);
}
