// Conversion of text between the host (UTF-8) and the PC (code page 437).
#include <algorithm>

#include "platform/pc/cp437.h"
#include "platform/machine.h"

namespace {

// Decodes the UTF-8 character at text[i]; false when the bytes are not UTF-8.
bool decode_utf8(const std::string& text, std::size_t& i, char32_t* out) {
    auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) return false;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) return false;
        c = c << 6 | (next & 0x3F);
    }
    if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000)) return false;
    i += static_cast<std::size_t>(extra) + 1;
    *out = c;
    return true;
}

}  // namespace

std::string machine_text_from_host(const std::string& text) {
    // Plain ASCII, the usual case (names, paths, most values), is the same in both.
    if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<uint8_t>(ch) < 0x80; })) return text;
    std::string pc_text;
    pc_text.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        if (!decode_utf8(text, i, &c)) return text;
        if (c < 0x80) {
            pc_text += static_cast<char>(c);
            continue;
        }
        int code = cp437_from_unicode(c);
        pc_text += code < 0 ? '?' : static_cast<char>(code);
    }
    return pc_text;
}

std::string machine_text_to_host(const std::string& text) {
    std::string host;
    for (char ch : text) {
        uint8_t code = static_cast<uint8_t>(ch);
        if (code < 0x80) host += ch;
        else cp437_append_utf8(host, code);
    }
    return host;
}
