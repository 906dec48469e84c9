#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/charset.h"

TEST(Charset, EachCodeGoesOutInTheTerminalsCharacterSet) {
    struct Case {
        const char* codeset;
        uint8_t code;
        std::string bytes;
    } cases[] = {
        {"UTF-8", 'A', "A"},
        {"UTF-8", 0xC4, "\xE2\x94\x80"},      // box line
        {"UTF-8", 0x82, "\xC3\xA9"},          // e acute
        {"ISO-8859-1", 0x82, "\xE9"},         // in the set: its own byte
        {"ISO-8859-1", 0xC4, "-"},            // not in it: the look-alike
        {"ISO-8859-1", 0xDB, "#"},            // a block
        {"ASCII", 0xC9, "+"},                 // a corner
        {"ASCII", 0x1A, ">"},                 // an arrow
        {"ASCII", 'z', "z"},
    };
    for (const Case& c : cases) {
        RenderGlyphs glyphs = charset_glyphs_for(c.codeset);
        EXPECT_EQ(std::string(glyphs[c.code]), c.bytes) << c.codeset << " " << int{c.code};
    }
    // Every code has one glyph, whatever the set lacks.
    RenderGlyphs ascii = charset_glyphs_for("ASCII");
    for (int code = 1; code < 256; ++code) EXPECT_FALSE(ascii[static_cast<uint8_t>(code)].empty()) << code;
}

TEST(Charset, AGlyphTooLongToKeepLeavesTheOneBefore) {
    RenderGlyphs glyphs = render_glyphs_utf8();
    EXPECT_TRUE(glyphs.set('x', "1234567"));
    EXPECT_EQ(glyphs['x'], "1234567");
    EXPECT_FALSE(glyphs.set('x', "12345678"));
    EXPECT_EQ(glyphs['x'], "1234567");
}
