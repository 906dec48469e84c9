/*
 * Builds the table of terminal bytes for the 256 code page 437 codes. charset_glyphs picks a
 * character set from the locale variables and hands it to charset_glyphs_for, which starts from
 * the UTF-8 table and replaces the codes outside printable ASCII one by one. Each of those tries
 * an exact conversion, then an ASCII look-alike, then a one-byte transliteration, and last a
 * question mark.
 */
#include "platform/terminal/charset.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <string>

#include "platform/pc/cp437.h"

namespace {

// ASCII stand-ins for the codes a character set may lack.
char look_alike(uint8_t code) {
    if (code >= 0xB3 && code <= 0xDA) {
        // Box drawing: vertical lines, horizontal lines, and corners or joins.
        // B3 |, B4-B9 joins, BA ||, BB-C3 corners and joins, C4 -, C5-CC
        // joins, CD =, CE-DA joins and corners.
        static const char kBox[] = "|++++++|+++++++++-++++++++-+++++++++++++";
        // Codes B3 to DA are 40 characters, and the terminating zero makes 41. The index is the
        // distance from B3, so C4 reads place 17, a minus sign.
        static_assert(sizeof kBox == 0xDA - 0xB3 + 2);
        return kBox[code - 0xB3];
    }
    switch (code) {
        case 0xB0: case 0xB1: case 0xB2: case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE:
            return '#';
        case 0x10: case 0x1A: case 0xAF: return '>';
        case 0x11: case 0x1B: case 0xAE: return '<';
        case 0x18: case 0x1E: return '^';
        case 0x19: case 0x1F: return 'v';
        case 0x00: case 0xFF: return ' ';
        case 0x04: case 0x07: case 0x0F: case 0xF9: case 0xFA: return '*';
        case 0x09: case 0x0A: case 0xF8: return 'o';
        // Zero means no look-alike, which sends the caller on to transliteration.
        default: return 0;
    }
}

bool convert(iconv_t cd, const std::string& utf8, std::string& out) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Returns the descriptor to its initial shift state, as it is reused for code after code and a
    // failed conversion may have left it midway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size(), out_left = sizeof buffer;
    char* to = buffer;
    if (iconv(cd, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) return false;
    // In a stateful character set this appends the bytes that return to the initial state, so that
    // one glyph cannot alter how the next is read.
    std::size_t flushed = iconv(cd, nullptr, nullptr, &to, &out_left);
    if (flushed == static_cast<std::size_t>(-1)) return false;
    out.assign(buffer, static_cast<std::size_t>(to - buffer));
    // A lone question mark counts as a failure because a converter may substitute it for what it
    // lacks. No real one is lost: code 3F is ASCII and never comes here.
    return !out.empty() && out != "?";
}

// Serves both locale names and codeset names, so en_US.UTF-8 and utf8 both match.
bool is_utf8_name(const char* name) {
    std::string lower;
    for (const char* p = name; *p; ++p) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

}  // namespace

RenderGlyphs charset_glyphs_for(const char* codeset) {
    if (is_utf8_name(codeset)) return render_glyphs_utf8();
    RenderGlyphs glyphs = render_glyphs_utf8();
    // Either open may fail for an unknown name; convert then refuses the descriptor, and the
    // look-alikes still apply.
    iconv_t exact = iconv_open(codeset, "UTF-8");
    std::string translit_name = std::string(codeset) + "//TRANSLIT";
    iconv_t translit = iconv_open(translit_name.c_str(), "UTF-8");
    for (int code = 0; code < 256; ++code) {
        if (code >= 0x20 && code < 0x7F) continue;  // ASCII in every set we meet
        uint8_t at = static_cast<uint8_t>(code);
        std::string utf8(glyphs[at]);
        std::string converted;
        if (convert(exact, utf8, converted) && glyphs.set(at, converted)) continue;
        if (char c = look_alike(at)) glyphs.set(at, std::string_view(&c, 1));
        else if (convert(translit, utf8, converted) && converted.size() == 1) glyphs.set(at, converted);
        else glyphs.set(at, "?");
    }
    if (exact != reinterpret_cast<iconv_t>(-1)) iconv_close(exact);
    if (translit != reinterpret_cast<iconv_t>(-1)) iconv_close(translit);
    return glyphs;
}

RenderGlyphs charset_glyphs() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    if (!name || is_utf8_name(name)) return render_glyphs_utf8();
    if (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) return charset_glyphs_for("ASCII");
    // Any other locale: its own character set, as the system names it.
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::string codeset = "ASCII";
    // A locale the system lacks leaves ASCII in place. The codeset is copied before the next
    // setlocale, which may overwrite the string nl_langinfo returned.
    if (std::setlocale(LC_CTYPE, name)) codeset = nl_langinfo(CODESET);
    // The locale belongs to the whole process, so the previous one is put back.
    std::setlocale(LC_CTYPE, previous.c_str());
    return charset_glyphs_for(codeset.c_str());
}
