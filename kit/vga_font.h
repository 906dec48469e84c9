// The glyphs of the 256 code page 437 characters, 8 x 16 pixels each, read
// from a PC Screen Font (PSF 1 or 2, gzip-compressed or not) through the
// font's Unicode table, so a font in any glyph order gives the PC's
// characters at their codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kit {

// Each glyph: 16 rows, top first; bit 7 of a row is the leftmost pixel.
struct VgaFont {
    std::array<std::array<uint8_t, 16>, 256> glyphs{};
};

// The font batkit draws with unless told otherwise: the 8 x 16 VGA font of
// the console-data package.
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// False with a sentence in *error when the file cannot be read, is not a
// PSF font of 8 x 16 glyphs, has no Unicode table, or lacks a glyph for one
// of the 256 characters.
bool vga_font_load(const std::string& path, VgaFont* font, std::string* error);

// The same from the (decompressed) bytes of a font file.
bool vga_font_parse(const std::string& bytes, VgaFont* font, std::string* error);

}  // namespace kit
