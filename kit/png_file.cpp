/*
 * Encodes RGB pixels to a PNG in memory with libpng's simplified API, in two passes: the first
 * only measures the size, the second writes into a buffer of that size, and a failure in either
 * gives an empty string.
 */
#include "png_file.h"

#include <png.h>

namespace kit {

std::string png_file_encode(const ScreenImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return "";
    }
    std::string bytes(size, '\0');
    bool ok = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr);
    png_image_free(&png);
    if (!ok) return "";
    bytes.resize(size);
    return bytes;
}

}  // namespace kit
