// Parent environment variables: find, remove and set NAME=value strings in
// the shell's block without ever moving or growing it.
#include "common/environment.h"

#include <cstring>
#include <string>

EnvironmentBlock find_parent_environment() {
    EnvironmentBlock* block = dos_parent_environment();
    if (block == nullptr || block->bytes == nullptr) return {nullptr, 0};
    return *block;
}

// Offset of the empty string that ends the list. Relies on the block's
// last two bytes being zero, which every edit here keeps true.
static std::size_t environment_end(const uint8_t* block) {
    std::size_t at = 0;
    while (block[at] != 0) at += std::strlen(reinterpret_cast<const char*>(block + at)) + 1;
    return at;
}

const char* find_variable(const uint8_t* block, const char* key) {
    std::size_t at = 0;
    while (block[at] != 0) {
        const char* text = reinterpret_cast<const char*>(block + at);
        std::size_t i = 0;
        while (key[i] != 0 && text[i] == key[i]) ++i;
        if (key[i] == 0) return text;
        at += std::strlen(text) + 1;
    }
    return nullptr;
}

int remove_variable(uint8_t* block, uint16_t size, const char* key) {
    const char* found = find_variable(block, key);
    if (found == nullptr) return -1;
    std::size_t at = static_cast<std::size_t>(reinterpret_cast<const uint8_t*>(found) - block);
    std::size_t next = at + std::strlen(found) + 1;
    std::memmove(block + at, block + next, size - next);
    std::memset(block + size - (next - at), 0, next - at);
    return 0;
}

int set_variable(uint8_t* block, uint16_t size, const char* assignment) {
    if (size < 2) return -1;
    const char* equals = std::strchr(assignment, '=');
    std::size_t name_length = equals ? static_cast<std::size_t>(equals - assignment)
                                     : std::strlen(assignment);
    std::string key(assignment, name_length);
    key += '=';
    remove_variable(block, size, key.c_str());

    std::size_t at = environment_end(block);
    std::size_t length = std::strlen(assignment);
    if (at + length + 2 <= size) {
        std::memcpy(block + at, assignment, length);
        block[at + length] = 0;
        block[at + length + 1] = 0;
        return 0;
    }
    // Cut short: keep the last two bytes for the value's end and the end marker.
    std::size_t last = static_cast<std::size_t>(size) - 2;
    std::size_t room = last > at ? last - at : 0;
    std::memcpy(block + at, assignment, room);
    block[size - 2] = 0;
    block[size - 1] = 0;
    return -1;
}

int environment_bytes_used() {
    int used = 0;
    for (const std::string& text : dos_own_environment()) used += static_cast<int>(text.size()) + 1;
    return used;
}

bool has_room(uint16_t size, int reserve) {
    return environment_bytes_used() + reserve < static_cast<int>(size);
}
