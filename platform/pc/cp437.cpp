/*
 * Converts between the PC's one-byte character codes and Unicode, with a single table serving both
 * directions. Going to Unicode is a direct index; coming back tests ASCII and two look-alikes
 * first, then scans the upper half of the table. The UTF-8 encoder works on any code point, and
 * the append functions build on it, so console text goes from code to table entry to bytes.
 */
#include "platform/pc/cp437.h"

#include <array>

namespace {

// The position of an entry is its code, so order matters. A missing entry would shift all later
// ones and leave a zero at the end without a compile error.
constexpr std::array<char32_t, 256> kUnicode = {
    // 0x00: blank, then the glyphs the PC shows for control codes
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20-0x7E: ASCII, 0x7F: house
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80: accented letters and currency
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades and box drawing
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek and mathematics
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

}  // namespace

// A uint8_t cannot exceed 255, so the index needs no range check.
char32_t cp437_to_unicode(uint8_t code) { return kUnicode[code]; }

int cp437_from_unicode(char32_t code_point) {
    if (code_point >= 0x20 && code_point < 0x7F) return static_cast<int>(code_point);
    // Look-alikes typed on modern keyboards that the table spells differently.
    if (code_point == U'β') return 0xE1;
    if (code_point == U'\u2126') return 0xEA;  // ohm sign
    // Starts at 0x80, so the glyphs of codes 1-31 and 127 are not found here: U+263A gives -1
    // although code 1 displays it.
    for (int code = 0x80; code < 256; ++code)
        if (kUnicode[code] == code_point) return code;
    return -1;
}

std::size_t unicode_to_utf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    // Two bytes carry 5 + 6 bits: U+00E9 becomes 0xC3 0xA9.
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    // Three bytes carry 4 + 6 + 6 bits: the full block U+2588 becomes 0xE2 0x96 0x88.
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void unicode_append_utf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, unicode_to_utf8(c, bytes));
}

// Control codes come out as glyphs (0x0A as U+25D9), so console_write appends newline, tab and the
// like itself.
void cp437_append_utf8(std::string& out, uint8_t code) { unicode_append_utf8(out, kUnicode[code]); }
