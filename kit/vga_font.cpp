// PSF 1: magic 36 04, mode, glyph height; 256 glyphs (512 with mode bit 0);
// with mode bit 1 a Unicode table follows: per glyph 16-bit code points,
// 0xFFFE before sequences, 0xFFFF at the end.
// PSF 2: magic 72 B5 4A 86, then 32-bit little-endian version, header size,
// flags (bit 0: Unicode table), glyph count, bytes per glyph, height,
// width; the table holds UTF-8 per glyph, 0xFE before sequences, 0xFF at
// the end. Sequences (several code points for one glyph) are skipped.
#include "vga_font.h"

#include <cstdio>
#include <map>
#include <zlib.h>

#include "platform/pc/cp437.h"

namespace kit {
namespace {

uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

struct FontLayout {
    std::size_t glyphs_at = 0, count = 0, glyph_bytes = 0, table_at = 0;
    uint32_t height = 0, width = 0;
    int version = 0;  // 1 or 2
    bool has_table = false;
};

bool layout_read(const std::string& b, FontLayout* f, std::string* error) {
    if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0x36 && static_cast<uint8_t>(b[1]) == 0x04) {
        auto mode = static_cast<uint8_t>(b[2]);
        f->version = 1;
        f->glyphs_at = 4;
        f->count = mode & 1 ? 512 : 256;
        f->height = static_cast<uint8_t>(b[3]);
        f->width = 8;
        f->glyph_bytes = f->height;
        f->has_table = mode & 0x06;
    } else if (b.size() >= 32 && le32(b, 0) == 0x864AB572) {
        f->version = 2;
        f->glyphs_at = le32(b, 8);
        f->has_table = le32(b, 12) & 1;
        f->count = le32(b, 16);
        f->glyph_bytes = le32(b, 20);
        f->height = le32(b, 24);
        f->width = le32(b, 28);
    } else {
        *error = "it is not a PSF font";
        return false;
    }
    if (f->width != 8 || f->height != 16 || f->glyph_bytes != 16 || f->count > 65536) {
        *error = "its glyphs are not 8 x 16";
        return false;
    }
    f->table_at = f->glyphs_at + f->count * f->glyph_bytes;
    if (f->glyphs_at < 4 || f->table_at > b.size()) {
        *error = "it is cut short";
        return false;
    }
    if (!f->has_table) {
        *error = "it has no Unicode table";
        return false;
    }
    return true;
}

// Decodes one UTF-8 code point at b[*at]; 0xFFFD for a broken sequence.
char32_t utf8_next(const std::string& b, std::size_t* at) {
    auto lead = static_cast<uint8_t>(b[(*at)++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t cp = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
    for (; more > 0; --more) {
        if (*at >= b.size() || (static_cast<uint8_t>(b[*at]) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (static_cast<uint8_t>(b[(*at)++]) & 0x3F);
    }
    return cp;
}

// The first glyph that the table gives each single code point.
std::map<char32_t, std::size_t> table_read(const std::string& b, const FontLayout& f) {
    std::map<char32_t, std::size_t> glyph_of;
    std::size_t at = f.table_at, glyph = 0;
    bool in_sequence = false;
    while (glyph < f.count && at < b.size()) {
        char32_t cp;
        if (f.version == 1) {
            if (at + 2 > b.size()) break;
            cp = static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
            at += 2;
            if (cp == 0xFFFF) { ++glyph, in_sequence = false; continue; }
            if (cp == 0xFFFE) { in_sequence = true; continue; }
        } else {
            auto byte = static_cast<uint8_t>(b[at]);
            if (byte == 0xFF) { ++at, ++glyph, in_sequence = false; continue; }
            if (byte == 0xFE) { ++at, in_sequence = true; continue; }
            cp = utf8_next(b, &at);
        }
        if (!in_sequence) glyph_of.emplace(cp, glyph);
    }
    return glyph_of;
}

}  // namespace

bool vga_font_parse(const std::string& bytes, VgaFont* font, std::string* error) {
    FontLayout layout;
    if (!layout_read(bytes, &layout, error)) return false;
    std::map<char32_t, std::size_t> glyph_of = table_read(bytes, layout);
    for (int code = 0; code < 256; ++code) {
        char32_t cp = cp437_to_unicode(static_cast<uint8_t>(code));
        auto it = glyph_of.find(cp);
        if (it == glyph_of.end()) {
            char text[80];
            std::snprintf(text, sizeof text, "it has no glyph for U+%04X (code page 437 character 0x%02X)",
                          static_cast<unsigned>(cp), static_cast<unsigned>(code));
            *error = text;
            return false;
        }
        std::size_t at = layout.glyphs_at + it->second * layout.glyph_bytes;
        for (int row = 0; row < 16; ++row)
            font->glyphs[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)] =
                static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(row)]);
    }
    return true;
}

bool vga_font_load(const std::string& path, VgaFont* font, std::string* error) {
    // gzread reads plain files as they are, so both forms load here.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        *error = "cannot open it";
        return false;
    }
    std::string bytes;
    char buffer[16384];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0 && bytes.size() < (1u << 24))
        bytes.append(buffer, static_cast<std::size_t>(n));
    bool broken = n < 0;
    gzclose(file);
    if (broken) {
        *error = "cannot read it (broken compression)";
        return false;
    }
    return vga_font_parse(bytes, font, error);
}

}  // namespace kit
