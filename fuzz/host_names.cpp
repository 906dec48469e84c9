// Fuzz target: host names through code page 437 and back.
//
// Input: any bytes, taken as a host name. A name that is valid UTF-8 must
// come back from its PC spelling exactly, so that a directory text always
// leads back to its own directory; reading any PC text back to the host
// (half-written spellings included) must never read past the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/machine.h"

namespace {

// Strict UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<uint8_t>(text[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) return false;
        uint32_t c = extra == 0 ? b : b & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            c = c << 6 | (next & 0x3F);
        }
        if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000)) return false;
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)machine_text_to_host(text);
    if (valid_utf8(text) && machine_text_to_host(machine_name_from_host(text)) != text) std::abort();
    return 0;
}
