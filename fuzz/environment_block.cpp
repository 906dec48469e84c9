// Fuzz target: set, remove and find on random environment blocks.
//
// Input: two bytes for the block size (16 to 4096 in paragraphs), that many
// bytes of block contents (the last two forced to zero, as every block the
// module is given ends), then operations: one byte of kind and length, and
// that many bytes of key or assignment text. The block lives in a buffer of
// exactly its size so that any write past it is caught, and after every
// operation its last two bytes must still be zero.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/environment.h"

namespace {

std::string take_text(const uint8_t*& data, std::size_t& size, std::size_t length) {
    std::string text;
    while (length-- > 0 && size > 0) {
        if (*data != 0) text += static_cast<char>(*data);
        ++data;
        --size;
    }
    return text;
}

// The last string before the end marker, or "" for an empty list.
std::string last_string(const uint8_t* block) {
    std::string last;
    std::size_t at = 0;
    while (block[at] != 0) {
        last = reinterpret_cast<const char*>(block + at);
        at += last.size() + 1;
    }
    return last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    uint16_t block_size = static_cast<uint16_t>(((data[0] | data[1] << 8) % 256 + 1) * 16);
    data += 2;
    size -= 2;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(block_size));
    std::memset(block, 0, block_size);
    std::size_t fill = std::min<std::size_t>(size, block_size - 2);
    std::memcpy(block, data, fill);
    data += fill;
    size -= fill;

    while (size > 0) {
        uint8_t op = *data++;
        --size;
        std::string text = take_text(data, size, op >> 2);
        switch (op & 3) {
            case 0: {
                // A whole store ends the list with the assignment itself (an
                // empty assignment stores only the end marker).
                if (set_variable(block, block_size, text.c_str()) == 0 && !text.empty() && last_string(block) != text)
                    std::abort();
                break;
            }
            case 1: {
                std::string key = text + "=";
                if (remove_variable(block, block_size, key.c_str()) == -1 &&
                    find_variable(block, key.c_str()) != nullptr)
                    std::abort();
                break;
            }
            default: {
                const char* found = find_variable(block, text.c_str());
                if (found != nullptr && std::strncmp(found, text.c_str(), text.size()) != 0) std::abort();
                break;
            }
        }
        if (block[block_size - 1] != 0 || block[block_size - 2] != 0) std::abort();
    }
    std::free(block);
    return 0;
}
