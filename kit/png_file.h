// PNG encoding of a screen image (libpng): 8-bit RGB, no interlace.
#pragma once

#include <string>

#include "kit/screen_image.h"

namespace kit {

// The PNG file's bytes; empty when libpng fails (out of memory).
std::string png_file_encode(const ScreenImage& image);

}  // namespace kit
