// Fuzzes the PSF font reader (batkit png --font takes any file).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/vga_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    kit::VgaFont font;
    std::string error;
    bool ok = kit::vga_font_parse(std::string(reinterpret_cast<const char*>(data), size), &font, &error);
    if (ok != error.empty()) std::abort();
    return 0;
}
