// DOS handle 2, the console: text is written into video memory at the BIOS
// cursor with the teletype rules of the BIOS (characters keep the attribute
// of the cell they land on), and DOS handle 1.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/pc.h"

namespace {

// A period BIOS teletype call took some tens of microseconds a character.
constexpr uint32_t kTeletypeCharUs = 20;
constexpr int kTabWidth = 8;

struct Cursor {
    int row, col;
};

Cursor cursor_get() { return {pc().bda[0x51], pc().bda[0x50]}; }

void cursor_put(Cursor c) {
    pc().bda[0x51] = static_cast<uint8_t>(c.row);
    pc().bda[0x50] = static_cast<uint8_t>(c.col);
}

uint8_t* cell_at(Cursor c) { return pc_page0() + (c.row * kScreenCols + c.col) * 2; }

// Line feed: down one row, scrolling the screen at the bottom with the
// attribute of the cell under the cursor, as the BIOS does.
void line_feed(Cursor& c) {
    if (c.row < kScreenRows - 1) {
        ++c.row;
        return;
    }
    uint8_t attr = cell_at(c)[1];
    uint8_t* page = pc_page0();
    std::memmove(page, page + kScreenCols * 2, (kScreenRows - 1) * kScreenCols * 2);
    pc().written.fill(1);
    pc().changed_rows = ~uint32_t{0};
    for (int col = 0; col < kScreenCols; ++col) {
        page[((kScreenRows - 1) * kScreenCols + col) * 2] = ' ';
        page[((kScreenRows - 1) * kScreenCols + col) * 2 + 1] = attr;
    }
}

void put_visible(Cursor& c, uint8_t ch) {
    cell_at(c)[0] = ch;
    pc().written[c.row * kScreenCols + c.col] = 1;
    pc().changed_rows |= uint32_t{1} << c.row;
    if (++c.col >= kScreenCols) {
        c.col = 0;
        line_feed(c);
    }
}

// Cursor positions past the screen (a program may leave one) are brought in
// before writing so no write leaves page 0.
Cursor cursor_for_writing() {
    Cursor c = cursor_get();
    if (c.row >= kScreenRows) c.row = kScreenRows - 1;
    if (c.col >= kScreenCols) c.col = kScreenCols - 1;
    return c;
}

void teletype(Cursor& c, uint8_t ch) {
    switch (ch) {
        case '\a': pc().backend->stdout_write("\a", 1); break;
        case '\b': if (c.col > 0) --c.col; break;
        case '\r': c.col = 0; break;
        case '\n': c.col = 0; line_feed(c); break;  // DOS text mode writes CR LF
        case '\t':
            do put_visible(c, ' ');
            while (c.col % kTabWidth != 0);
            break;
        default: put_visible(c, ch); break;
    }
}

}  // namespace

void console_write(const char* text, std::size_t length) {
    Cursor c = cursor_for_writing();
    std::string utf8;
    for (std::size_t i = 0; i < length; ++i) {
        uint8_t ch = static_cast<uint8_t>(text[i]);
        teletype(c, ch);
        if (ch == '\n' || ch == '\t' || ch == '\r' || ch == '\b' || ch == '\a') utf8 += static_cast<char>(ch);
        else cp437_append_utf8(utf8, ch);
    }
    cursor_put(c);
    pc().console_text += utf8;
    pc().backend->console_copy(utf8.data(), utf8.size());
    machine_charge_us(kTeletypeCharUs * static_cast<uint32_t>(length));
}

void console_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        console_write(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
}

namespace {
std::string g_stdout_problem;
}

void stdout_write_failed(const std::string& problem) {
    if (g_stdout_problem.empty()) g_stdout_problem = problem;
}

const std::string& stdout_write_problem() { return g_stdout_problem; }

void stdout_write(const char* text, std::size_t length) {
    pc().stdout_text.append(text, length);
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] == '\a') pc().bells_us.push_back(pc().now_us);
    pc().backend->stdout_write(text, length);
}
