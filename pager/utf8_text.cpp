/*
 * Tells UTF-8 text from other text and turns its characters into single cells. The lead byte gives
 * a sequence's length, the following bytes are checked for shape, and the decoded value must then
 * be a permitted one. Pure ASCII is answered false, since it has no sequence of several bytes.
 */
#include "utf8_text.h"

#include <string>

#include "platform/machine.h"

namespace murlo {

namespace {

bool continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The code point of a sequence whose bytes have the right shape; -1 for
// overlong forms, surrogates and values past U+10FFFF.
long code_point(const uint8_t* s, int length) {
    if (length == 1) return s[0];
    // The shift leaves the lead byte's value bits: for C3 A9 the mask is 0x1F, giving 3, and the
    // next byte makes it 0xE9.
    long value = s[0] & (0x7F >> length);
    for (int k = 1; k < length; ++k) value = value << 6 | (s[k] & 0x3F);
    // Indexed by length: C0 80 decodes to 0, below 0x80, and is refused as overlong.
    static const long kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

}  // namespace

int utf8_sequence_length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

bool utf8_text_detect(const uint8_t* bytes, std::size_t length, bool cut) {
    bool several = false;
    for (std::size_t i = 0; i < length;) {
        int n = utf8_sequence_length(bytes[i]);
        if (n == 0) return false;
        if (i + static_cast<std::size_t>(n) > length) {
            // Cut by the sample's end: the bytes there must still fit.
            if (!cut) return false;
            for (std::size_t k = i + 1; k < length; ++k)
                if (!continuation(bytes[k])) return false;
            return several || n > 1;
        }
        for (int k = 1; k < n; ++k)
            if (!continuation(bytes[i + static_cast<std::size_t>(k)])) return false;
        if (code_point(bytes + i, n) < 0) return false;
        several = several || n > 1;
        i += static_cast<std::size_t>(n);
    }
    return several;
}

uint8_t utf8_to_cell(const uint8_t* sequence, int length) {
    if (length == 1) return sequence[0];
    if (code_point(sequence, length) < 0) return kUtf8StandIn;
    std::string pc = machine_text_from_host(std::string(reinterpret_cast<const char*>(sequence), static_cast<std::size_t>(length)));
    // Anything but exactly one converted byte cannot fill one cell.
    return pc.size() == 1 ? static_cast<uint8_t>(pc[0]) : kUtf8StandIn;
}

}  // namespace murlo
