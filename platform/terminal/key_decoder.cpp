// libtermkey in abstract mode (no file descriptor: we push the bytes) and
// the table from its keys to PC key words.
#include "platform/terminal/key_decoder.h"

#include <termkey.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/pc/key_words.h"

namespace {

// Named keys of termkey and the key_words.h name of each.
struct SymName {
    TermKeySym sym;
    const char* name;
};
constexpr SymName kSymNames[] = {
    {TERMKEY_SYM_BACKSPACE, "Bksp"}, {TERMKEY_SYM_TAB, "Tab"},      {TERMKEY_SYM_ENTER, "Enter"},
    {TERMKEY_SYM_ESCAPE, "Esc"},     {TERMKEY_SYM_SPACE, "Space"},  {TERMKEY_SYM_DEL, "Bksp"},
    {TERMKEY_SYM_UP, "Up"},          {TERMKEY_SYM_DOWN, "Down"},    {TERMKEY_SYM_LEFT, "Left"},
    {TERMKEY_SYM_RIGHT, "Right"},    {TERMKEY_SYM_INSERT, "Ins"},   {TERMKEY_SYM_DELETE, "Del"},
    {TERMKEY_SYM_PAGEUP, "PgUp"},    {TERMKEY_SYM_PAGEDOWN, "PgDn"}, {TERMKEY_SYM_HOME, "Home"},
    {TERMKEY_SYM_END, "End"},        {TERMKEY_SYM_FIND, "Home"},    {TERMKEY_SYM_SELECT, "End"},
    {TERMKEY_SYM_KPENTER, "Enter"},
};

uint8_t pc_modifiers(int termkey_modifiers) {
    uint8_t mods = kModNone;
    if (termkey_modifiers & TERMKEY_KEYMOD_SHIFT) mods |= kModShift;
    if (termkey_modifiers & TERMKEY_KEYMOD_CTRL) mods |= kModCtrl;
    if (termkey_modifiers & TERMKEY_KEYMOD_ALT) mods |= kModAlt;
    return mods;
}

// Terminals without modifier encodings send Shift+F1 as F13, Ctrl+F1 as
// F25, Ctrl+Shift+F1 as F37 and Alt+F1 as F49 (xterm's numbering).
std::optional<uint16_t> function_word(int number, uint8_t mods) {
    if (number < 1 || number > 60) return std::nullopt;
    static constexpr uint8_t kBankMods[] = {kModNone, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt};
    mods |= kBankMods[(number - 1) / 12];
    std::string name = "F" + std::to_string((number - 1) % 12 + 1);
    return key_word_for_name(name, mods);
}

std::optional<uint16_t> pc_word(const TermKeyKey& key) {
    uint8_t mods = pc_modifiers(key.modifiers);
    switch (key.type) {
        case TERMKEY_TYPE_UNICODE:
            if (key.code.codepoint < 0 || key.code.codepoint > 0x10FFFF) return std::nullopt;
            return key_word_for_char(static_cast<char32_t>(key.code.codepoint), mods);
        case TERMKEY_TYPE_FUNCTION:
            return function_word(key.code.number, mods);
        case TERMKEY_TYPE_KEYSYM:
            for (const SymName& s : kSymNames)
                if (s.sym == key.code.sym) return key_word_for_name(s.name, mods);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Control sequences are looked at here before termkey sees them, and only
// the plain shapes keys have reach it: an optional private marker, then
// numbers separated by ';'. termkey mishandles the rest: it reads anything
// beginning "ESC [ <" (xterm's SGR mouse reports) and "ESC [ M" as old-style
// mouse reports with three raw bytes after them, crashes on intermediate
// bytes ("ESC [ % A"), writes past its 16 parameter slots, and reads the
// number of "ESC [ u" or "ESC [ ~" from a slot nothing filled when the first
// parameter is missing. All these, and anything too long to be a key, are
// passed by here as one ignored event; every other sequence goes to termkey
// whole.
enum class Sequence { kPlain, kIncomplete, kOurs };

constexpr std::size_t kLongestSequence = 64;

// Parameters termkey reads safely for the final byte: an optional private
// marker other than '<', then at most 16 numbers of up to 7 digits separated
// by ';', the first one present where it names the key.
bool parameters_plain(std::string_view parameters, unsigned char final) {
    std::size_t k = !parameters.empty() && parameters[0] >= '=' && parameters[0] <= '?' ? 1 : 0;
    std::size_t digits = 0, fields = 1;
    bool first_present = false;
    for (; k < parameters.size(); ++k) {
        char c = parameters[k];
        if (c == ';') {
            digits = 0;
            if (++fields > 16) return false;
        } else if (c >= '0' && c <= '9' && ++digits <= 7) {
            first_present |= fields == 1;
        } else {
            return false;
        }
    }
    return first_present || (final != 'u' && final != '~');
}

// termkey reads "ESC [ M" with fewer than three parameters as an old-style
// mouse report: three raw bytes follow it.
bool old_mouse_report(std::string_view parameters, unsigned char final) {
    if (final != 'M' || (!parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?')) return false;
    std::size_t fields = std::count(parameters.begin(), parameters.end(), ';');
    if (!parameters.empty() && parameters.back() != ';') ++fields;
    return fields < 3;
}

// A CSI starting at bytes[i] (ESC [ or the C1 byte 0x9B): its length and kind.
Sequence csi_at(std::string_view bytes, std::size_t i, std::size_t* length) {
    std::size_t intro = bytes[i] == '\x1b' ? 2 : 1;
    if (intro == 2 && i + 1 >= bytes.size()) return Sequence::kIncomplete;
    if (intro == 2 && bytes[i + 1] != '[') return Sequence::kPlain;
    for (std::size_t j = i + intro; j < bytes.size() && j - i <= kLongestSequence; ++j) {
        auto b = static_cast<unsigned char>(bytes[j]);
        if (b < 0x40 || b >= 0x80) continue;
        // the final byte, as termkey reads it
        *length = j + 1 - i;
        std::string_view parameters = bytes.substr(i + intro, j - i - intro);
        if (old_mouse_report(parameters, b)) {
            if (bytes.size() < i + *length + 3) return Sequence::kIncomplete;
            *length += 3;
            return Sequence::kOurs;
        }
        bool mouse = !parameters.empty() && parameters[0] == '<';
        return mouse || !parameters_plain(parameters, b) ? Sequence::kOurs : Sequence::kPlain;
    }
    if (bytes.size() - i <= kLongestSequence) return Sequence::kIncomplete;
    *length = kLongestSequence;
    return Sequence::kOurs;
}

// The bytes termkey reads as one UTF-8 character after the lead byte b
// (0xC0 and up). Continuation bytes past these start a new key, and one
// of them may be the C1 byte 0x9B that begins a sequence.
std::size_t utf8_length(unsigned char b) {
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    if (b < 0xFC) return 5;
    if (b < 0xFE) return 6;
    return 1;
}

// How much of the front of bytes can go to termkey now: everything before
// the first control sequence that is incomplete or ours.
std::size_t passable(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0xC0) {  // a UTF-8 character: its continuation bytes are text
            std::size_t end = i + utf8_length(b);
            ++i;
            while (i < end && i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80) ++i;
            continue;
        }
        if (b != 0x1B && b != 0x9B) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        Sequence kind = csi_at(bytes, i, &length);
        if (kind != Sequence::kPlain) return i;
        i += length > 0 ? length : 1;
    }
    return bytes.size();
}

// termkey answers a control sequence it cannot name (UNKNOWN_CSI) having
// eaten only its introducer and any ESCs in front (each one Alt, and they
// nest: ESC ESC ESC [ x is one key); the rest stays in its buffer and is
// skipped on the next call. So the buffer count stops at the end of the
// introducer, and the key's length is worked out here from there the way
// termkey reads the sequence: up to the first byte in 0x40..0x7F (control
// characters and ESC in between are part of it; DEL counts as final).
// Everything else termkey eats whole, so its buffer count is exact.
std::size_t key_length(const TermKeyKey& key, std::string_view bytes, std::size_t eaten) {
    if (key.type != TERMKEY_TYPE_UNKNOWN_CSI) return eaten;
    for (std::size_t i = eaten; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x40 && b < 0x80) return i + 1;
    }
    return eaten;
}

// termkey can hand back a key whose type is none of its own (the 8-bit CSI
// "\x9b=R" gives a number left over from its parameter parsing). The type is
// read as a plain integer and anything unknown is dropped before any code
// looks at the key as a TermKeyKey, since loading such an enum is undefined.
bool type_known(const TermKeyKey& key) {
    std::underlying_type_t<TermKeyType> raw{};
    std::memcpy(&raw, &key.type, sizeof raw);
    switch (raw) {
        case TERMKEY_TYPE_UNICODE: case TERMKEY_TYPE_FUNCTION: case TERMKEY_TYPE_KEYSYM:
        case TERMKEY_TYPE_MOUSE: case TERMKEY_TYPE_POSITION: case TERMKEY_TYPE_MODEREPORT:
        case TERMKEY_TYPE_DCS: case TERMKEY_TYPE_OSC: case TERMKEY_TYPE_UNKNOWN_CSI:
            return true;
        default:
            return false;
    }
}

}  // namespace

KeyDecoder::KeyDecoder(const char* term) {
    int flags = TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_NOTERMIOS;
    tk_ = termkey_new_abstract(term && *term ? term : "xterm", flags);
    if (!tk_) tk_ = termkey_new_abstract("xterm", flags);
    if (tk_) termkey_set_canonflags(tk_, termkey_get_canonflags(tk_) | TERMKEY_CANON_DELBS);
}

KeyDecoder::~KeyDecoder() {
    if (tk_) termkey_destroy(tk_);
}

void KeyDecoder::feed(std::string_view bytes) {
    waiting_.append(bytes);
    refill();
}

void KeyDecoder::refill(std::size_t at_least) {
    while (tk_ && !waiting_.empty()) {
        std::size_t length = std::min(std::max(at_least, passable(waiting_)), waiting_.size());
        at_least = 0;
        if (length == 0) return;
        std::size_t taken = termkey_push_bytes(tk_, waiting_.data(), length);
        if (taken == static_cast<std::size_t>(-1) || taken == 0) return;
        held_.append(waiting_, 0, taken);
        waiting_.erase(0, taken);
        if (taken < length) return;  // termkey's buffer is full
    }
}

// Turns a termkey answer into a decoded key, taking the bytes termkey used
// off the front of held_.
DecodedKey KeyDecoder::take(int result, const void* key_pointer) {
    DecodedKey decoded;
    std::size_t still_held = termkey_get_buffer_size(tk_) - termkey_get_buffer_remaining(tk_);
    std::size_t used = held_.size() > still_held ? held_.size() - still_held : 0;
    if (result == TERMKEY_RES_AGAIN) {
        decoded.kind = DecodedKey::kNeedMore;
        return decoded;
    }
    if (result != TERMKEY_RES_KEY) {
        // Nothing left inside termkey but bytes still counted as held there
        // would mean the accounting went out of step (it must not: the fuzz
        // target checks it); start again from termkey's view rather than
        // wait on bytes that will never make a key.
        if (still_held == 0 && !held_.empty()) {
            held_.clear();
            refill();
            if (!held_.empty()) return next();
        }
        decoded.kind = holding() ? DecodedKey::kNeedMore : DecodedKey::kNone;
        return decoded;
    }
    const TermKeyKey& key = *static_cast<const TermKeyKey*>(key_pointer);
    bool known = type_known(key);
    if (known) used = key_length(key, held_, used);
    decoded.bytes = held_.substr(0, used);
    held_.erase(0, used);
    refill();
    auto word = known ? pc_word(key) : std::nullopt;
    decoded.kind = word ? DecodedKey::kKey : DecodedKey::kIgnored;
    decoded.word = word.value_or(0);
    return decoded;
}

DecodedKey KeyDecoder::next() {
    if (!tk_) return {};
    if (held_.empty() && !waiting_.empty() && passable(waiting_) == 0) {
        std::size_t length = 0;
        Sequence kind = csi_at(waiting_, 0, &length);
        if (kind == Sequence::kIncomplete) return {DecodedKey::kNeedMore, 0, ""};
        if (kind == Sequence::kOurs) {
            DecodedKey passed{DecodedKey::kIgnored, 0, waiting_.substr(0, length)};
            waiting_.erase(0, length);
            refill();
            return passed;
        }
        refill(1);
    }
    TermKeyKey key{};
    TermKeyResult result = termkey_getkey(tk_, &key);
    return take(result, &key);
}

DecodedKey KeyDecoder::settle() {
    if (!tk_) return {};
    // A cut-off sequence start counts as typed (termkey reads it without
    // the final byte it would need to go wrong).
    if (held_.empty()) refill(waiting_.size());
    TermKeyKey key{};
    TermKeyResult result = termkey_getkey_force(tk_, &key);
    return take(result, &key);
}
