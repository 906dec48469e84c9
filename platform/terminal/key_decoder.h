// The key decoder: bytes from a terminal in, PC key words out.
//
// Feed-style, so it can be driven without a terminal: feed() takes whatever
// bytes arrived, next() answers a key, "need more" (the bytes so far may be
// the start of a longer sequence, such as a lone Esc) or nothing. When no
// further byte arrives within the escape time (about 50 ms), the caller
// calls settle() and the held bytes count as they stand (Esc is Esc).
// Escape sequences are decoded by libtermkey with the terminal's terminfo
// entry plus the usual CSI/SS3 forms; keys map to BIOS key words through
// key_words.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

typedef struct TermKey TermKey;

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
    // term: the terminal's name for terminfo (nullptr or "" = xterm-like).
    explicit KeyDecoder(const char* term);
    ~KeyDecoder();
    KeyDecoder(const KeyDecoder&) = delete;
    KeyDecoder& operator=(const KeyDecoder&) = delete;

    void feed(std::string_view bytes);
    DecodedKey next();
    DecodedKey settle();

    // Bytes are held that have not made a key yet.
    bool holding() const { return !held_.empty() || !waiting_.empty(); }

private:
    DecodedKey take(int result, const void* key);
    void refill(std::size_t at_least = 0);

    TermKey* tk_ = nullptr;
    std::string held_;     // bytes inside termkey's buffer, in order
    std::string waiting_;  // bytes that did not fit into termkey's buffer yet
};
