// Tables of key sequences and the CSI/SS3 parsers. A parameter is a number
// of at most six digits or missing; sub-parameters after ':' (kitty's
// alternate keys and event types) are skipped. Anything a key does not
// have, a private marker ('<' '=' '>' '?'), intermediate bytes, control
// characters or more parameters than a key takes, makes the sequence no
// key: it is passed by whole.
#include "platform/terminal/key_sequence.h"

#include <array>

#include "platform/pc/key_words.h"

namespace {

TerminalKey function_key(int number, uint8_t mods = kModNone) {
    TerminalKey key;
    key.type = TerminalKey::kFunction;
    key.function = number;
    key.mods = mods;
    return key;
}

TerminalKey unnamed() { return {}; }

// Final bytes of keys: the named key or function key each gives.
struct FinalKey {
    unsigned char final;
    const char* name;  // nullptr: function key
    int function;
    uint8_t mods;
};

constexpr FinalKey kCsiFinals[] = {
    {'A', "Up", 0, kModNone},    {'B', "Down", 0, kModNone},    {'C', "Right", 0, kModNone},
    {'D', "Left", 0, kModNone},  {'H', "Home", 0, kModNone},    {'F', "End", 0, kModNone},
    {'P', nullptr, 1, kModNone}, {'Q', nullptr, 2, kModNone},   {'R', nullptr, 3, kModNone},
    {'S', nullptr, 4, kModNone}, {'Z', "Tab", 0, kModShift},
    // rxvt: Shift with the cursor keys
    {'a', "Up", 0, kModShift},   {'b', "Down", 0, kModShift},   {'c', "Right", 0, kModShift},
    {'d', "Left", 0, kModShift},
};

constexpr FinalKey kSs3Finals[] = {
    {'A', "Up", 0, kModNone},    {'B', "Down", 0, kModNone},    {'C', "Right", 0, kModNone},
    {'D', "Left", 0, kModNone},  {'H', "Home", 0, kModNone},    {'F', "End", 0, kModNone},
    {'P', nullptr, 1, kModNone}, {'Q', nullptr, 2, kModNone},   {'R', nullptr, 3, kModNone},
    {'S', nullptr, 4, kModNone}, {'M', "Enter", 0, kModNone},   {'I', "Tab", 0, kModNone},
    // rxvt: Ctrl with the cursor keys
    {'a', "Up", 0, kModCtrl},    {'b', "Down", 0, kModCtrl},    {'c', "Right", 0, kModCtrl},
    {'d', "Left", 0, kModCtrl},
};

// The keypad in application mode: SS3 j..y and X are these characters.
constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyX";
constexpr std::string_view kKeypadChars = "*+,-./0123456789=";

// The "~" keys: editing keys (VT220 and rxvt numbers) and F1..F20.
struct TildeKey {
    int number;
    const char* name;
};
constexpr TildeKey kTildeKeys[] = {
    {1, "Home"}, {2, "Ins"}, {3, "Del"}, {4, "End"}, {5, "PgUp"}, {6, "PgDn"}, {7, "Home"}, {8, "End"},
};
constexpr int kTildeFunctions[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34};

// rxvt marks Shift, Ctrl and both by the final byte instead of a parameter.
uint8_t tilde_final_mods(unsigned char final) {
    switch (final) {
        case '$': return kModShift;
        case '^': return kModCtrl;
        case '@': return kModCtrl | kModShift;
        default: return kModNone;
    }
}

std::optional<TerminalKey> final_key(const FinalKey* table, std::size_t size, unsigned char final, uint8_t mods) {
    for (std::size_t i = 0; i < size; ++i) {
        const FinalKey& f = table[i];
        if (f.final != final) continue;
        return f.name ? key_named(f.name, f.mods | mods) : function_key(f.function, f.mods | mods);
    }
    return std::nullopt;
}

constexpr std::size_t kMostParameters = 4;
constexpr long kMissing = -1;

struct Parameters {
    std::array<long, kMostParameters> field;
    std::size_t count = 1;
};

std::optional<Parameters> parse_parameters(std::string_view text) {
    Parameters p;
    p.field.fill(kMissing);
    std::size_t digits = 0;
    bool sub = false;
    for (char c : text) {
        if (c == ';') {
            if (++p.count > kMostParameters) return std::nullopt;
            digits = 0;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        } else if (!sub) {
            if (++digits > 6) return std::nullopt;
            long& field = p.field[p.count - 1];
            field = (field == kMissing ? 0 : field * 10) + (c - '0');
        }
    }
    return p;
}

// A key by code point with xterm's modifier parameter (CSI-u, modifyOtherKeys).
KeyScan code_key(std::size_t length, long code, long modifier) {
    uint8_t mods = key_sequence_modifiers(modifier);
    switch (code) {
        case 9: return key_scan_key(length, key_named("Tab", mods));
        case 13: return key_scan_key(length, key_named("Enter", mods));
        case 27: return key_scan_key(length, key_named("Esc", mods));
        case 8: case 127: return key_scan_key(length, key_named("Bksp", mods));
        default: break;
    }
    bool text = code >= 0x20 && code <= 0x10FFFF && !(code >= 0x7F && code < 0xA0) && !(code >= 0xD800 && code < 0xE000);
    return key_scan_key(length, text ? key_char(static_cast<char32_t>(code), mods) : unnamed());
}

KeyScan tilde_key(const Parameters& p, unsigned char final, std::size_t length) {
    long number = p.field[0];
    if (number == kMissing) return key_scan_other(length);
    if (final == '~' && number == 27 && p.count == 3 && p.field[2] != kMissing)
        return code_key(length, p.field[2], p.field[1]);  // xterm's modifyOtherKeys
    if (p.count > 2) return key_scan_other(length);
    uint8_t mods = key_sequence_modifiers(p.count == 2 ? p.field[1] : kMissing) | tilde_final_mods(final);
    for (const TildeKey& t : kTildeKeys)
        if (t.number == number) return key_scan_key(length, key_named(t.name, mods));
    for (std::size_t i = 0; i < std::size(kTildeFunctions); ++i)
        if (kTildeFunctions[i] == number) return key_scan_key(length, function_key(static_cast<int>(i) + 1, mods));
    return key_scan_key(length, unnamed());
}

// A CSI ending in a letter: at most two parameters, the first missing or 1
// ("ESC [ 1 ; 5 A"); any other first number makes a report, such as the
// cursor position "ESC [ row ; col R".
KeyScan letter_key(const Parameters& p, unsigned char final, std::size_t length) {
    if (p.count > 2 || (p.field[0] != kMissing && p.field[0] != 1)) return key_scan_other(length);
    uint8_t mods = key_sequence_modifiers(p.count == 2 ? p.field[1] : kMissing);
    auto key = final_key(kCsiFinals, std::size(kCsiFinals), final, mods);
    return key_scan_key(length, key ? *key : unnamed());
}

KeyScan csi_key(std::string_view parameters, unsigned char final, std::size_t length) {
    if (!parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?') return key_scan_other(length);
    auto p = parse_parameters(parameters);
    if (!p) return key_scan_other(length);
    switch (final) {
        case '~': case '^': case '@': case '$':
            return tilde_key(*p, final, length);
        case 'u':
            if (p->field[0] == kMissing || p->count > 3) return key_scan_other(length);
            return code_key(length, p->field[0], p->count >= 2 ? p->field[1] : kMissing);
        default:
            return letter_key(*p, final, length);
    }
}

// The settled form of a cut-off CSI: "ESC [" is Alt+[, a lone 0x9B no key.
KeyScan csi_settled(std::size_t intro) {
    return intro == 2 ? key_scan_key(2, key_char('[', kModAlt)) : key_scan_other(1);
}

// "ESC [ M" and three raw bytes: an old-style (X10) mouse report.
KeyScan x10_mouse_report(const KeyWindow& window, std::size_t intro, std::size_t length) {
    if (window.bytes.size() >= length + 3) return key_scan_other(length + 3);
    return key_scan_cut_short(window, csi_settled(intro));
}

// The Linux console's F1..F5: "ESC [ [ A".."E".
KeyScan linux_function_key(const KeyWindow& window, std::size_t intro, std::size_t length) {
    if (window.bytes.size() <= length) return key_scan_cut_short(window, csi_settled(intro));
    auto c = static_cast<unsigned char>(window.bytes[length]);
    if (c >= 'A' && c <= 'E') return key_scan_key(length + 1, function_key(c - 'A' + 1));
    if (c >= 0x40 && c <= 0x7E) return key_scan_key(length + 1, unnamed());
    return key_scan_other(length);
}

}  // namespace

TerminalKey key_named(const char* name, uint8_t mods) {
    TerminalKey key;
    key.type = TerminalKey::kNamed;
    key.name = name;
    key.mods = mods;
    return key;
}

TerminalKey key_char(char32_t ch, uint8_t mods) {
    TerminalKey key;
    key.type = TerminalKey::kChar;
    key.ch = ch;
    key.mods = mods;
    return key;
}

KeyScan key_scan_cut_short(const KeyWindow& window, const KeyScan& settled) {
    switch (window.end) {
        case WindowEnd::kMore: return {};
        case WindowEnd::kLimit: return key_scan_other(window.bytes.size());
        case WindowEnd::kSettle: return settled;
    }
    return {};
}

uint8_t key_sequence_modifiers(long parameter) {
    if (parameter < 2) return kModNone;
    long bits = parameter - 1;
    uint8_t mods = kModNone;
    if (bits & 1) mods |= kModShift;
    if (bits & 2) mods |= kModAlt;
    if (bits & 4) mods |= kModCtrl;
    return mods;
}

// The sequence ends at the first byte in 0x40..0x7F; whatever comes before
// it (control characters, ESC, bytes above 0x7F) is part of it. rxvt's "$"
// ends a sequence of digits alone.
KeyScan key_sequence_csi(const KeyWindow& window, std::size_t intro) {
    std::string_view bytes = window.bytes;
    bool digits_only = true;
    for (std::size_t j = intro; j < bytes.size(); ++j) {
        auto c = static_cast<unsigned char>(bytes[j]);
        bool rxvt_shift = c == '$' && digits_only && j > intro;
        if ((c < 0x40 || c > 0x7F) && !rxvt_shift) {
            digits_only &= c >= '0' && c <= '9';
            continue;
        }
        std::string_view parameters = bytes.substr(intro, j - intro);
        std::size_t length = j + 1;
        if (c == 'M' && parameters.empty()) return x10_mouse_report(window, intro, length);
        if (c == '[' && parameters.empty()) return linux_function_key(window, intro, length);
        return csi_key(parameters, c, length);
    }
    return key_scan_cut_short(window, csi_settled(intro));
}

KeyScan key_sequence_ss3(const KeyWindow& window) {
    std::string_view bytes = window.bytes;
    KeyScan alt_o = key_scan_key(2, key_char('O', kModAlt));
    std::size_t j = 2;
    long modifier = kMissing;
    std::size_t digits = 0;
    for (; j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';'); ++j) {
        if (bytes[j] == ';') {
            modifier = kMissing;
            digits = 0;
        } else if (++digits <= 6) {
            modifier = (modifier == kMissing ? 0 : modifier * 10) + (bytes[j] - '0');
        }
    }
    if (j >= bytes.size()) return key_scan_cut_short(window, alt_o);
    auto c = static_cast<unsigned char>(bytes[j]);
    if (c < 0x40 || c > 0x7E) return alt_o;
    if (digits > 6) return key_scan_other(j + 1);
    uint8_t mods = key_sequence_modifiers(modifier);
    if (auto key = final_key(kSs3Finals, std::size(kSs3Finals), c, mods)) return key_scan_key(j + 1, *key);
    std::size_t keypad = kKeypadFinals.find(static_cast<char>(c));
    if (keypad != std::string_view::npos) return key_scan_key(j + 1, key_char(kKeypadChars[keypad], mods));
    return key_scan_key(j + 1, unnamed());
}

std::optional<uint16_t> key_sequence_word(const TerminalKey& key) {
    static constexpr const char* kFunctionNames[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                                     "F7", "F8", "F9", "F10", "F11", "F12"};
    // Terminals without modifier encodings send Shift+F1 as F13, Ctrl+F1 as
    // F25, Ctrl+Shift+F1 as F37 and Alt+F1 as F49 (xterm's numbering).
    static constexpr uint8_t kBankMods[] = {kModNone, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt};
    switch (key.type) {
        case TerminalKey::kChar:
            if (key.ch > 0x10FFFF) return std::nullopt;
            return key_word_for_char(key.ch, key.mods);
        case TerminalKey::kNamed:
            return key_word_for_name(key.name, key.mods);
        case TerminalKey::kFunction: {
            if (key.function < 1 || key.function > 60) return std::nullopt;
            int index = key.function - 1;
            return key_word_for_name(kFunctionNames[index % 12], key.mods | kBankMods[index / 12]);
        }
        case TerminalKey::kUnnamed:
            break;
    }
    return std::nullopt;
}
