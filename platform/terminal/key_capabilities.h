// The terminfo key capabilities the key decoder uses, and the key each one
// names: read by tty_key_strings() from the entry tty_caps() loaded (one
// terminfo read per run) and turned into the decoder's table of the
// terminal's own key strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KeyCapability {
    std::string name;          // terminfo name: "kcuu1", "kf13", "kRIT5"...
    const char* key;           // key_words.h name ("Up"), nullptr for a function key
    int function;              // 1..63 for kf1..kf63, else 0
    uint8_t modifiers;         // KeyModifier bits
};

// kf1..kf63, the cursor and editing keys (kcuu1 kcud1 kcub1 kcuf1 khome
// kend kich1 kdch1 knp kpp), kbs, kent, kcbt (Shift+Tab), their shifted
// forms (kri kind kLFT kRIT kHOM kEND kIC kDC kNXT kPRV) and the extended
// modified forms many terminals describe (kUP5 = Ctrl+Up: the digit is
// xterm's modifier parameter).
const std::vector<KeyCapability>& key_capabilities();
