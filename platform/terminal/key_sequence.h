// Escape sequences of keys, as the usual terminals send them: CSI
// ("ESC [" or the 8-bit 0x9B) with parameters and xterm's modifier
// parameter, the "~" keys and rxvt's "$" "^" "@" forms, CSI-u (a key by
// code point), xterm's modifyOtherKeys form, the Linux console's
// "ESC [ [ A".."E", and SS3 ("ESC O") keys, keypad keys read as their
// plain keys. Pure functions of the bytes: the key decoder calls them.
//
// Each scan looks at a window of at most kLongestSequence bytes from the
// sequence's start and never past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// No key sequence is longer; past this many bytes a sequence is passed by.
constexpr std::size_t kLongestSequence = 64;

// A key as the terminal named it, before it becomes a PC key word.
struct TerminalKey {
    enum Type : uint8_t {
        kUnnamed,   // a well-formed key sequence nothing here names
        kChar,      // ch
        kNamed,     // name, a key_words.h name
        kFunction,  // function: F1..F63 (F13 and up are modified F1..F12)
    } type = kUnnamed;
    char32_t ch = 0;
    const char* name = nullptr;
    int function = 0;
    uint8_t mods = 0;  // KeyModifier bits
};

TerminalKey key_named(const char* name, uint8_t mods = 0);
TerminalKey key_char(char32_t ch, uint8_t mods = 0);

// What the bytes at the front of a window make.
struct KeyScan {
    enum State : uint8_t {
        kIncomplete,  // may be the start of a longer sequence
        kKey,         // a key (key; it may have no PC word)
        kOther,       // a whole sequence that is no key: a mouse report, a
                      // terminal's answer, a malformed or too long sequence
    } state = kIncomplete;
    std::size_t length = 0;
    TerminalKey key;
};

// How the window ends: more bytes may follow, the caller settles (no more
// will come for this key), or the length limit cut it.
enum class WindowEnd : uint8_t { kMore, kSettle, kLimit };

struct KeyWindow {
    std::string_view bytes;  // from the sequence's start
    WindowEnd end;
};

inline KeyScan key_scan_other(std::size_t length) { return {KeyScan::kOther, length, {}}; }
inline KeyScan key_scan_key(std::size_t length, const TerminalKey& key) { return {KeyScan::kKey, length, key}; }

// The window ran out before the sequence ended: incomplete while more may
// come, passed by whole when the length limit cut it, `settled` when the
// caller settles.
KeyScan key_scan_cut_short(const KeyWindow& window, const KeyScan& settled);

// xterm's modifier parameter (1 + Shift 1, Alt 2, Ctrl 4) as KeyModifier bits.
uint8_t key_sequence_modifiers(long parameter);

// A CSI at the front of the window; intro is its length (2 for "ESC [", 1
// for 0x9B). Settled while cut short: "ESC [" counts as Alt+[ and the rest
// as typed; a lone 0x9B is passed by.
KeyScan key_sequence_csi(const KeyWindow& window, std::size_t intro);

// An SS3 sequence "ESC O x" (or with a modifier: "ESC O 5 P") at the
// front of the window. Anything else after "ESC O" makes Alt+O.
KeyScan key_sequence_ss3(const KeyWindow& window);

// The PC key word of a key: key_words.h with the modifiers; xterm's F13..F60
// are F1..F12 with Shift, Ctrl, Ctrl+Shift and Alt in banks of twelve.
std::optional<uint16_t> key_sequence_word(const TerminalKey& key);
