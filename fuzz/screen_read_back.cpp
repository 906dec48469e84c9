// Read-back of the terminal's screen: tmux's capture text and the Linux
// console's vcsa contents come from outside the program. Neither parser may
// read or write outside its buffers, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal/readback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ReadBack out;
    bool mono = size > 0 && (data[0] & 1);
    readback_parse_tmux(std::string_view(reinterpret_cast<const char*>(data), size), mono, &out);
    readback_parse_vcsa(data, size, &out);
    uint8_t assumed[4000] = {};
    readback_merge(&out, assumed, mono);
    return 0;
}
