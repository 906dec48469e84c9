// Replays raw terminal output (a pane's recording) through libvterm and
// prints the resulting screen as JSON, for tests that must check colours
// and attributes a text capture cannot show.
//
//   vterm_replay [ROWS COLS] < bytes > screen.json
//
// Output: {"rows":R,"cols":C,"cursor":{"row":r,"col":c,"visible":true},
//          "lines":["text",...],
//          "cells":[[{"ch":"A","fg":4,"bg":-1,"bold":false,"underline":false,
//                     "blink":false,"reverse":false},...],...]}
// fg/bg: palette index 0-15 (ANSI order), -1 the default colour, or a
// "#RRGGBB" string for a truecolor cell.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/vterm_screen.h"

namespace {

// Encodes one code point as one to four UTF-8 bytes. Shifts bind tighter than | here, so 0xE0 | c
// >> 12 needs no parentheses. U+2500 takes the three-byte branch: 0xE0 | 2, 0x80 | 0x14, 0x80 | 0,
// giving E2 94 80.
void put_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string json_text(char32_t c) {
    if (c == 0) c = ' ';
    std::string out = "\"";
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
        out += buffer;
    } else {
        put_utf8(out, c);
    }
    return out + "\"";
}

// An index of -2 means the colour is in rgb; any other index, including -1 for the default, is
// printed as a bare number. The quotes are part of the format, so 0xFF8000 becomes the JSON string
// "#FF8000".
std::string json_color(int index, uint32_t rgb) {
    if (index != -2) return std::to_string(index);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\"#%06X\"", rgb);
    return buffer;
}

const char* json_bool(bool b) { return b ? "true" : "false"; }

}  // namespace

int main(int argc, char** argv) {
    // The size counts only when both numbers are given; a lone argument leaves 25 by 80. atoi
    // turns non-numeric text into 0, which the range check rejects.
    int rows = argc > 2 ? std::atoi(argv[1]) : 25;
    int cols = argc > 2 ? std::atoi(argv[2]) : 80;
    if (rows < 1 || cols < 1 || rows > 500 || cols > 500) {
        std::fprintf(stderr, "usage: vterm_replay [ROWS COLS] < bytes\n");
        return 2;
    }
    // Stream-buffer iterators keep whitespace, which >> would skip. The extra parentheses stop
    // this from parsing as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    VtScreen vt(rows, cols);
    vt.write(bytes);
    std::string out = "{\"rows\":" + std::to_string(rows) + ",\"cols\":" + std::to_string(cols);
    out += ",\"cursor\":{\"row\":" + std::to_string(vt.cursor_row()) + ",\"col\":" + std::to_string(vt.cursor_col()) +
           ",\"visible\":" + json_bool(vt.cursor_visible()) + "},\"lines\":[";
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c) {
            char32_t ch = vt.cell(r, c).ch;
            // Empty cells become spaces so later text keeps its column; only trailing spaces are
            // then cut. Cells a, 0, b, 0 give "a b", and a blank row gives "".
            put_utf8(line, ch ? ch : U' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::string quoted = "\"";
        for (char ch : line) {
            // Checking single bytes works because every byte of a multi-byte UTF-8 character is
            // 0x80 or higher and cannot match a quote or backslash.
            if (ch == '"' || ch == '\\') quoted += '\\';
            quoted += ch;
        }
        out += (r ? "," : "") + quoted + "\"";
    }
    out += "],\"cells\":[";
    for (int r = 0; r < rows; ++r) {
        // Separators go before every item but the first, as JSON allows no trailing comma.
        out += r ? ",[" : "[";
        for (int c = 0; c < cols; ++c) {
            // Unlike the text lines, cell rows are not trimmed, so each has exactly cols entries
            // and column c is at index c.
            VtCell cell = vt.cell(r, c);
            out += c ? ",{" : "{";
            out += "\"ch\":" + json_text(cell.ch) + ",\"fg\":" + json_color(cell.fg, cell.fg_rgb) +
                   ",\"bg\":" + json_color(cell.bg, cell.bg_rgb) + ",\"bold\":" + json_bool(cell.bold) +
                   ",\"underline\":" + json_bool(cell.underline) + ",\"blink\":" + json_bool(cell.blink) +
                   ",\"reverse\":" + json_bool(cell.reverse) + "}";
        }
        out += "]";
    }
    out += "]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
