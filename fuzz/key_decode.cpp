// Fuzzes the key decoder with arbitrary terminal input cut into arbitrary
// reads: it must never crash, never lose or invent bytes, and settle every
// held byte once input stops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // One decoder for all inputs, as in a run; each input is drained.
    static KeyDecoder decoder("xterm");
    std::string fed, decoded;
    // The first byte chooses how the rest is cut into reads.
    std::size_t step = data[0] % 7 + 1;
    for (std::size_t i = 1; i < size; i += step) {
        std::size_t n = size - i < step ? size - i : step;
        std::string chunk(reinterpret_cast<const char*>(data + i), n);
        decoder.feed(chunk);
        fed += chunk;
        for (;;) {
            DecodedKey key = decoder.next();
            if (key.kind == DecodedKey::kNone || key.kind == DecodedKey::kNeedMore) break;
            decoded += key.bytes;
        }
    }
    for (int guard = 0; decoder.holding(); ++guard) {
        if (guard > 100000) std::abort();
        DecodedKey key = decoder.next();
        if (key.kind == DecodedKey::kNeedMore) key = decoder.settle();
        if (key.kind == DecodedKey::kNone || key.kind == DecodedKey::kNeedMore) break;
        decoded += key.bytes;
    }
    // Every byte belongs to exactly one key, in order.
    if (decoded != fed) std::abort();
    return 0;
}
