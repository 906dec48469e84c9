// Conversion of text between the host (UTF-8) and the PC (code page 437).
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/host/host_text.h"
#include "platform/machine.h"
#include "platform/pc/cp437.h"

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

constexpr char kStandIn = static_cast<char>(0xA8);  // ¿: shown for a character the code page lacks
constexpr uint8_t kEscape = 0xFE;                     // ■: begins a name's spelling of one (■HHHH;)

// Host forms of lossy arguments; nullopt where two host texts share a PC text.
std::map<std::string, std::optional<std::string>>& remembered() {
    static std::map<std::string, std::optional<std::string>> table;
    return table;
}

// "■HHHH;" at text[i]: the code point, and i moved past it.
bool decode_escape(const std::string& text, std::size_t& i, char32_t* out) {
    std::size_t k = i + 1;
    char32_t value = 0;
    int digits = 0;
    while (k < text.size() && digits < 7) {
        char c = text[k];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) break;
        value = value << 4 | static_cast<char32_t>(digit);
        ++digits;
        ++k;
    }
    if (digits == 0 || digits > 6 || k >= text.size() || text[k] != ';') return false;
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i = k + 1;
    *out = value;
    return true;
}

}  // namespace

void host_text_remember_argument(const std::string& pc_text, const std::string& host_text) {
    auto [at, added] = remembered().emplace(pc_text, host_text);
    if (!added && at->second != host_text) at->second = std::nullopt;
}

std::string machine_name_from_host(const std::string& text) {
    std::string pc_text;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        if (!decode_utf8(text, i, &c)) return machine_text_from_host(text);
        int code = c < 0x80 ? static_cast<int>(c) : cp437_from_unicode(c);
        // Only a code that reads back as this very character will do: the
        // code page's graphics below 0x80 read back as ASCII, and a
        // look-alike (β for ß, the ohm sign for Ω) as the character it
        // stands in for.
        if (c >= 0x80 && (code < 0x80 || cp437_to_unicode(static_cast<uint8_t>(code)) != c)) code = -1;
        if (code >= 0 && code != kEscape) {
            pc_text += static_cast<char>(code);
            continue;
        }
        char spelling[16];
        std::snprintf(spelling, sizeof spelling, "%X;", static_cast<unsigned>(c));
        pc_text += static_cast<char>(kEscape);
        pc_text += spelling;
    }
    return pc_text;
}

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
        pc_text += code < 0 ? kStandIn : static_cast<char>(code);
    }
    return pc_text;
}

std::string machine_text_to_host(const std::string& text) {
    auto known = remembered().find(text);
    if (known != remembered().end() && known->second) return *known->second;
    std::string host;
    for (std::size_t i = 0; i < text.size();) {
        uint8_t code = static_cast<uint8_t>(text[i]);
        char32_t spelled;
        if (code == kEscape && decode_escape(text, i, &spelled)) {
            unicode_append_utf8(host, spelled);
            continue;
        }
        if (code < 0x80) host += text[i];
        else cp437_append_utf8(host, code);
        ++i;
    }
    return host;
}
