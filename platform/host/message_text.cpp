/*
 * Escapes host text for messages one UTF-8 character at a time. Both public functions walk the
 * text by printable_length: a positive length is copied whole, while 0 sends a single byte through
 * append_escape and the walk resumes at the next one. What message_quote returns is printable
 * throughout, so a later pass through message_safe leaves it unchanged.
 */
#include "platform/host/message_text.h"

#include <cstdint>

namespace {

// Length of the UTF-8 sequence of a printable character at text[i], or 0
// for a control character or bytes that are not UTF-8.
std::size_t printable_length(const std::string& text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i);
    if (b < 0x80) return b >= 0x20 && b != 0x7F ? 1 : 0;
    std::size_t extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    // i + extra is the index of the last byte, so a sequence cut off by the end of the text counts
    // as not UTF-8.
    if (extra == 0 || i + extra >= text.size()) return 0;
    uint32_t c = b & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        c = c << 6 | (next & 0x3Fu);
    }
    bool overlong = (extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    // C2 9B decodes to 0x9B, a C1 control, so it is refused and comes out as \xc2\x9b.
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0x80 && c <= 0x9F)) return 0;
    return extra + 1;
}

void append_escape(std::string& out, uint8_t b) {
    static const char kHex[] = "0123456789abcdef";
    switch (b) {
        case 0x1B: out += "\\e"; return;
        case '\a': out += "\\a"; return;
        case '\n': out += "\\n"; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        default: break;
    }
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

}  // namespace

std::string message_safe(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = printable_length(line, i);
        if (n == 0) {
            append_escape(out, static_cast<uint8_t>(line[i]));
            ++i;
            continue;
        }
        out.append(line, i, n);
        i += n;
    }
    return out;
}

std::string message_quote(const std::string& text) {
    bool plain = true;
    for (std::size_t i = 0; i < text.size() && plain;) {
        std::size_t n = printable_length(text, i);
        plain = n > 0;
        i += n;
    }
    if (plain) return text;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = printable_length(text, i);
        if (n == 0) {
            append_escape(out, static_cast<uint8_t>(text[i]));
            ++i;
            continue;
        }
        // Doubling the backslash keeps a literal \n in the text distinct from an escaped newline.
        if (text[i] == '"' || text[i] == '\\') out += '\\';
        out.append(text, i, n);
        i += n;
    }
    return out + "\"";
}
