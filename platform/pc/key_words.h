// PC key words: the BIOS's 16-bit key codes (scan code high, character low)
// for a US keyboard, and the names that key scripts and debug output use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum KeyModifier : uint8_t { kModNone = 0, kModShift = 1, kModCtrl = 2, kModAlt = 4 };

// Key word of a character typed with the given modifiers: printable ASCII
// keeps its US scan code; Ctrl+letter gives the control character, Alt the
// scan code alone. Characters outside ASCII go through code page 437 with
// scan code 0. nullopt when the PC has no such key.
std::optional<uint16_t> key_word_for_char(char32_t ch, uint8_t modifiers);

// Key word of a named key ("Enter", "Esc", "Bksp", "Tab", "Space", "Up",
// "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
// "F1".."F12"), names compared without regard to case, with modifiers.
std::optional<uint16_t> key_word_for_name(std::string_view name, uint8_t modifiers);

// Key word of a script token such as "Enter", "Ctrl+S", "Alt+X",
// "Shift+F1" or "0x1F13".
std::optional<uint16_t> key_word_parse(std::string_view token);

// A readable name of a key word, for the key-code debug mode ("Ctrl+S", "F1", "a").
std::string key_word_describe(uint16_t word);
