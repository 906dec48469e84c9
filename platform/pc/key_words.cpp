// Key word tables. The scan codes are those of a US PC keyboard; the words
// for extended keys follow the BIOS's INT 16h function 00h (no E0 prefixes).
#include "platform/pc/key_words.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/pc/cp437.h"

namespace {

// Scan code of each printable ASCII character, 0x20-0x7E.
constexpr std::array<uint8_t, 95> kScanOfChar = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 0-9:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // @A-O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // P-Z[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // `a-o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // p-z{|}~
};

// Words of a key: plain, Shift, Ctrl, Alt (0 where the PC has none).
struct NamedKey {
    const char* name;
    uint16_t plain, shift, ctrl, alt;
};

// key_word_describe returns the first match in this table, reading each row from plain to Alt.
// Where forms share a word the earlier one names it: 0x1C0D reads back as Enter, not Shift+Enter.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}, {"Esc", 0x011B, 0x011B, 0x011B, 0x0100},
    {"Bksp", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},  {"Tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    {"Space", 0x3920, 0x3920, 0x3920, 0x3920}, {"Up", 0x4800, 0x4800, 0x8D00, 0x9800},
    {"Down", 0x5000, 0x5000, 0x9100, 0xA000},  {"Left", 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {"Right", 0x4D00, 0x4D00, 0x7400, 0x9D00}, {"Home", 0x4700, 0x4700, 0x7700, 0x9700},
    {"End", 0x4F00, 0x4F00, 0x7500, 0x9F00},   {"PgUp", 0x4900, 0x4900, 0x8400, 0x9900},
    {"PgDn", 0x5100, 0x5100, 0x7600, 0xA100},  {"Ins", 0x5200, 0x5200, 0x9200, 0xA200},
    {"Del", 0x5300, 0x5300, 0x9300, 0xA300},
    {"F1", 0x3B00, 0x5400, 0x5E00, 0x6800},    {"F2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"F3", 0x3D00, 0x5600, 0x6000, 0x6A00},    {"F4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"F5", 0x3F00, 0x5800, 0x6200, 0x6C00},    {"F6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {"F7", 0x4100, 0x5A00, 0x6400, 0x6E00},    {"F8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"F9", 0x4300, 0x5C00, 0x6600, 0x7000},    {"F10", 0x4400, 0x5D00, 0x6700, 0x7100},
    {"F11", 0x8500, 0x8700, 0x8900, 0x8B00},   {"F12", 0x8600, 0x8800, 0x8A00, 0x8C00},
};

// Other spellings accepted in scripts.
struct Alias {
    const char* alias;
    const char* name;
};
// Each target must be spelled as a name in kNamedKeys, or the lookup that follows finds nothing.
constexpr Alias kAliases[] = {
    {"Return", "Enter"}, {"Escape", "Esc"}, {"Backspace", "Bksp"}, {"BS", "Bksp"},
    {"PageUp", "PgUp"},  {"PageDown", "PgDn"}, {"Insert", "Ins"}, {"Delete", "Del"},
};

// The size check comes first so that b can be indexed by a's length. The casts matter because
// tolower is undefined for negative char values.
bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Modifiers do not combine: Alt wins over Ctrl, and Ctrl over Shift, so Ctrl+Alt+F1 gives the Alt
// word 0x6800.
uint16_t pick(const NamedKey& key, uint8_t modifiers) {
    if (modifiers & kModAlt) return key.alt;
    if (modifiers & kModCtrl) return key.ctrl;
    if (modifiers & kModShift) return key.shift;
    return key.plain;
}

// Alt with a digit row key has scan codes of their own (Alt+1 = 0x7800).
uint16_t alt_word(uint8_t scan) {
    // Scan codes 0x02-0x0D are the row from 1 to =, moved up by 0x76: Alt+= is 0x0D + 0x76 = 0x83,
    // giving 0x8300. Other keys keep their scan code, and the character byte is 0 either way.
    if (scan >= 0x02 && scan <= 0x0D) return static_cast<uint16_t>((scan + 0x76) << 8);
    return static_cast<uint16_t>(scan << 8);
}

std::optional<uint16_t> ctrl_word(char32_t ch, uint8_t scan) {
    // Upper and lower case give the same word: for s, scan 0x1F and 'S' - '@' = 0x13 make 0x1F13.
    // The only caller passes printable ASCII, which keeps isalpha within its valid range.
    if (std::isalpha(static_cast<int>(ch))) return static_cast<uint16_t>(scan << 8 | (std::toupper(static_cast<int>(ch)) - '@'));
    switch (ch) {
        case '[': case '\\': case ']': return static_cast<uint16_t>(scan << 8 | (ch - '@'));
        // Both characters of a key are listed, so the word is the same whether the script writes
        // the shifted one or not.
        case '6': case '^': return 0x071E;
        case '-': case '_': return 0x0C1F;
        case '2': case '@': return 0x0300;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<uint16_t> key_word_for_char(char32_t ch, uint8_t modifiers) {
    if (ch >= 0x20 && ch < 0x7F) {
        uint8_t scan = kScanOfChar[ch - 0x20];
        if (modifiers & kModAlt) return alt_word(scan);
        if (modifiers & kModCtrl) return ctrl_word(ch, scan);
        // Shift changes only lower-case letters. Shift+1 stays '1' (0x0231); a script that wants
        // '!' writes that character itself.
        if ((modifiers & kModShift) && std::islower(static_cast<int>(ch)))
            ch = static_cast<char32_t>(std::toupper(static_cast<int>(ch)));
        return static_cast<uint16_t>(scan << 8 | ch);
    }
    int code = cp437_from_unicode(ch);
    // Outside printable ASCII any modifier, even Shift, means no key. Without one, é gives 0x0082,
    // with scan code 0.
    if (code < 0 || modifiers) return std::nullopt;
    return static_cast<uint16_t>(code);
}

std::optional<uint16_t> key_word_for_name(std::string_view name, uint8_t modifiers) {
    // An alias is first replaced by its table name, so the search below needs to know only one
    // spelling of each key.
    for (const Alias& alias : kAliases)
        if (same_text(name, alias.alias)) name = alias.name;
    for (const NamedKey& key : kNamedKeys) {
        if (!same_text(name, key.name)) continue;
        uint16_t word = pick(key, modifiers);
        if (word == 0) return std::nullopt;
        return word;
    }
    return std::nullopt;
}

std::optional<uint16_t> key_word_parse(std::string_view token) {
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        // At most four hex digits, so the value always fits 16 bits. The number is taken as it is,
        // without checking that a key produces it.
        if (token.size() > 6) return std::nullopt;
        unsigned value = 0;
        for (char c : token.substr(2)) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        return static_cast<uint16_t>(value);
    }
    uint8_t modifiers = kModNone;
    for (;;) {
        std::size_t plus = token.find('+');
        // A plus at the very end is the key itself, not a separator: "Alt++" loses "Alt+" and
        // leaves "+", which gives 0x8300. An empty part before a plus, as in "+a", matches no
        // modifier and is refused.
        if (plus == std::string_view::npos || plus + 1 == token.size()) break;
        std::string_view mod = token.substr(0, plus);
        if (same_text(mod, "Shift")) modifiers |= kModShift;
        else if (same_text(mod, "Ctrl")) modifiers |= kModCtrl;
        else if (same_text(mod, "Alt")) modifiers |= kModAlt;
        else return std::nullopt;
        token.remove_prefix(plus + 1);
    }
    // Names are tried before single characters; no name is one character long, so the two cannot
    // clash.
    if (auto word = key_word_for_name(token, modifiers)) return word;
    if (token.size() == 1) return key_word_for_char(static_cast<unsigned char>(token[0]), modifiers);
    return std::nullopt;
}

std::string key_word_describe(uint16_t word) {
    // The order must match that of forms below, since one index serves both.
    static const char* const kPrefix[] = {"", "Shift+", "Ctrl+", "Alt+"};
    for (const NamedKey& key : kNamedKeys) {
        const uint16_t forms[] = {key.plain, key.shift, key.ctrl, key.alt};
        for (int i = 0; i < 4; ++i)
            if (forms[i] == word) return std::string(kPrefix[i]) + key.name;
    }
    // From here the scan code is ignored for printable and Ctrl+letter words: 0x1E61 reads "a",
    // and 0x1F13 has character 19, which gives "Ctrl+S". The named keys had to go first, or Enter
    // would read as Ctrl+M. Words with character 0, such as Alt+X (0x2D00), end up as hex, which
    // key_word_parse accepts back.
    uint8_t ch = word & 0xFF;
    char buffer[16];
    if (ch >= 0x20 && ch < 0x7F) return std::string(1, static_cast<char>(ch));
    if (ch >= 1 && ch <= 26) return std::string("Ctrl+") + static_cast<char>('A' + ch - 1);
    std::snprintf(buffer, sizeof buffer, "0x%04X", word);
    return buffer;
}
