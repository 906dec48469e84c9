// The key decoder: held bytes, the terminal's terminfo key strings, and
// the scan of one key at the front (text, C0 controls, ESC as Alt, the
// sequences of key_sequence.h). Each scan looks at no more than
// kLongestSequence bytes, and every answer but "need more" takes at least
// one byte, so next() always ends and the held bytes always drain.
#include "platform/terminal/key_decoder.h"

#include <algorithm>

#include "platform/frame_path.h"
#include "platform/pc/key_words.h"
#include "platform/terminal/key_capabilities.h"

namespace {

// A key of one byte below 0x80 or DEL, or a byte of no character (a
// continuation or C1 byte where a character starts, a byte UTF-8 never has).
KeyScan scan_byte(unsigned char b) {
    if (b >= 0x20 && b < 0x7F) return key_scan_key(1, key_char(b));
    switch (b) {
        case 0x00: return key_scan_key(1, key_named("Space", kModCtrl));
        case 0x09: return key_scan_key(1, key_named("Tab"));
        case 0x0D: return key_scan_key(1, key_named("Enter"));
        case 0x7F: return key_scan_key(1, key_named("Bksp"));
        default: break;
    }
    if (b >= 0x20) return key_scan_other(1);
    // Ctrl with a letter (lower case, as typed) or with \ ] ^ _
    char32_t ch = b + 0x40;
    if (ch >= 'A' && ch <= 'Z') ch += 0x20;
    return key_scan_key(1, key_char(ch, kModCtrl));
}

// A UTF-8 character from the lead byte at the front. Overlong forms,
// surrogates and code points past U+10FFFF are no character: the lead byte
// and the continuation bytes read so far are passed by, and the byte that
// broke the character starts the next key.
KeyScan scan_utf8(const KeyWindow& window) {
    auto lead = static_cast<unsigned char>(window.bytes[0]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, ch = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, ch = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return key_scan_other(1);
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= window.bytes.size()) return key_scan_cut_short(window, key_scan_other(i));
        auto b = static_cast<unsigned char>(window.bytes[i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return key_scan_other(i);
        ch = ch << 6 | (b & 0x3F);
    }
    return key_scan_key(length, key_char(ch));
}

// Terminfo strings are key strings when they start with a control
// character or DEL (C1 bytes included): one starting with text would take
// that text from typing.
bool usable_key_string(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kLongestSequence) return false;
    auto first = static_cast<unsigned char>(bytes[0]);
    return first < 0x20 || (first >= 0x7F && first < 0xA0);
}

}  // namespace

KeyDecoder::KeyDecoder(const std::vector<TtyKeyString>& terminfo_keys) {
    const std::vector<KeyCapability>& capabilities = key_capabilities();
    terminfo_.reserve(terminfo_keys.size());
    std::size_t at = 0;  // tty_key_strings() gives them in the table's order: search on from the last one
    for (const TtyKeyString& string : terminfo_keys) {
        if (!usable_key_string(string.bytes) || capabilities.empty()) continue;
        for (std::size_t tried = 0; tried < capabilities.size() && capabilities[at].name != string.name; ++tried)
            at = (at + 1) % capabilities.size();
        const KeyCapability& capability = capabilities[at];
        if (capability.name != string.name) continue;
        TerminalKey key;
        key.type = capability.key ? TerminalKey::kNamed : TerminalKey::kFunction;
        key.name = capability.key;
        key.function = capability.function;
        key.mods = capability.modifiers;
        terminfo_.push_back({string.bytes, key});
        terminfo_starts_[static_cast<unsigned char>(string.bytes[0])] = true;
    }
}

KeyDecoder::KeyDecoder(const char* term) : KeyDecoder(tty_key_strings(tty_caps(term))) {}

void KeyDecoder::feed(std::string_view bytes) {
    // Decoded bytes are dropped once they are the larger part of what is held.
    if (start_ == held_.size()) {
        held_.clear();
        start_ = 0;
    } else if (start_ >= 4096 && start_ * 2 >= held_.size()) {
        held_.erase(0, start_);
        start_ = 0;
    }
    held_.append(bytes);
}

BATKIT_FRAME_PATH DecodedKey KeyDecoder::next() { return decode(false); }

DecodedKey KeyDecoder::settle() { return decode(true); }

BATKIT_FRAME_PATH DecodedKey KeyDecoder::decode(bool settling) {
    if (!holding()) return {};
    std::string_view rest(held_);
    rest.remove_prefix(start_);
    WindowEnd end = rest.size() > kLongestSequence ? WindowEnd::kLimit : settling ? WindowEnd::kSettle : WindowEnd::kMore;
    KeyScan scanned = scan({rest.substr(0, kLongestSequence), end});
    if (scanned.state == KeyScan::kIncomplete) return {DecodedKey::kNeedMore, 0, ""};
    std::size_t length = std::clamp<std::size_t>(scanned.length, 1, std::min(rest.size(), kLongestSequence));
    DecodedKey decoded;
    decoded.bytes.assign(rest.substr(0, length));
    start_ += length;
    auto word = scanned.state == KeyScan::kKey ? key_sequence_word(scanned.key) : std::nullopt;
    decoded.kind = word ? DecodedKey::kKey : DecodedKey::kIgnored;
    decoded.word = word.value_or(0);
    return decoded;
}

KeyScan KeyDecoder::scan(const KeyWindow& window) const {
    KeyScan scanned;
    if (terminfo_match(window, &scanned)) return scanned;
    auto b = static_cast<unsigned char>(window.bytes[0]);
    if (b == 0x1B) return scan_escape(window);
    if (b == 0x9B) return key_sequence_csi(window, 1);
    if (b >= 0xC0) return scan_utf8(window);
    return scan_byte(b);
}

// ESC: a lone Esc once settled; "ESC [" and "ESC O" begin sequences; before
// any other key it adds Alt (each ESC one more: "ESC ESC ESC [ x" is one
// key). Before something that is no key (a mouse report, a malformed
// sequence) it is Esc alone.
KeyScan KeyDecoder::scan_escape(const KeyWindow& window) const {
    if (window.bytes.size() == 1) return key_scan_cut_short(window, key_scan_key(1, key_named("Esc")));
    if (window.bytes[1] == '[') return key_sequence_csi(window, 2);
    if (window.bytes[1] == 'O') return key_sequence_ss3(window);
    KeyScan after = scan({window.bytes.substr(1), window.end});
    if (after.state == KeyScan::kIncomplete) return after;
    if (after.state == KeyScan::kOther) return key_scan_key(1, key_named("Esc"));
    after.key.mods |= kModAlt;
    after.length += 1;
    return after;
}

// The terminal's own key strings come before the built-in forms: the
// longest one the window starts with, else "need more" while the window
// may still grow into one.
bool KeyDecoder::terminfo_match(const KeyWindow& window, KeyScan* scan) const {
    if (!terminfo_starts_[static_cast<unsigned char>(window.bytes[0])]) return false;
    const TerminfoKey* longest = nullptr;
    bool longer_possible = false;
    for (const TerminfoKey& t : terminfo_) {
        if (window.bytes.starts_with(t.bytes)) {
            if (!longest || t.bytes.size() > longest->bytes.size()) longest = &t;
        } else if (t.bytes.size() > window.bytes.size() && std::string_view(t.bytes).starts_with(window.bytes)) {
            longer_possible = true;
        }
    }
    if (longer_possible && window.end == WindowEnd::kMore) {
        *scan = {};
        return true;
    }
    if (!longest) return false;
    *scan = key_scan_key(longest->bytes.size(), longest->key);
    return true;
}
