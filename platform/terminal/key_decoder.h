// The key decoder: bytes from a terminal in, PC key words out.
//
// Feed-style, so it can be driven without a terminal: feed() takes whatever
// bytes arrived, next() answers a key, "need more" (the bytes so far may be
// the start of a longer sequence, such as a lone Esc) or nothing. When no
// further byte arrives within the escape time (about 50 ms), the caller
// calls settle() and the held bytes count as they stand (Esc is Esc).
//
// Text is ASCII and UTF-8; C0 controls are Ctrl+letter, Tab, Enter (CR),
// Esc, Bksp (DEL; ^H where terminfo says Backspace sends it); ESC before a
// key adds Alt. Escape sequences are the terminal's own terminfo key
// strings first, then the forms of key_sequence.h. Keys map to BIOS key
// words through key_words.h. Bytes of no character (invalid UTF-8) and
// whole sequences that are no key (mouse reports, terminal answers,
// malformed or longer than kLongestSequence) come out as kIgnored with
// their bytes; every byte fed belongs to exactly one answer, in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_sequence.h"
#include "platform/terminal/tty.h"

struct DecodedKey {
    enum Kind {
        kNone,      // no bytes held
        kNeedMore,  // the held bytes may begin a longer sequence: wait or settle()
        kKey,       // word is a PC key word
        kIgnored,   // a complete key the PC has no word for (mouse report, Ctrl+F13, ...)
    } kind = kNone;
    uint16_t word = 0;
    std::string bytes;  // the bytes this key came from (kKey, kIgnored)
};

// Escape time after which held bytes are settled.
constexpr int kKeyEscapeMs = 50;

class KeyDecoder {
public:
    // terminfo_keys: the terminal's key strings, as tty_caps() read them.
    explicit KeyDecoder(const std::vector<TtyKeyString>& terminfo_keys);
    // term: the terminal's name for terminfo (nullptr or "" = the built-in
    // forms alone); reads terminfo through tty_caps().
    explicit KeyDecoder(const char* term);

    void feed(std::string_view bytes);
    DecodedKey next();
    DecodedKey settle();

    // Bytes are held that have not made a key yet.
    bool holding() const { return start_ < held_.size(); }

private:
    struct TerminfoKey {
        std::string bytes;
        TerminalKey key;
    };

    DecodedKey decode(bool settling);
    KeyScan scan(const KeyWindow& window) const;
    KeyScan scan_escape(const KeyWindow& window) const;
    bool terminfo_match(const KeyWindow& window, KeyScan* scan) const;

    std::vector<TerminfoKey> terminfo_;
    bool terminfo_starts_[256] = {};  // first bytes of terminfo_ strings
    std::string held_;                // bytes fed, decoded up to start_
    std::size_t start_ = 0;
};
