// Telling UTF-8 text from other files by a sample of their start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "pager/line_reader.h"
#include "pager/stream.h"
#include "pager/utf8_text.h"

using murlo::utf8_text_detect;

TEST(Utf8Text, DetectsValidTextWithCharactersOfSeveralBytes) {
    struct Case {
        std::string bytes;
        bool cut;  // the sample stops inside the file
        bool utf8;
    } cases[] = {
        {"plain ASCII\n", false, false},           // nothing to decode: byte for byte
        {"caf\xC3\xA9\n", false, true},
        {"\xF0\x9F\x98\x80 emoji", false, true},
        {"caf\xE9\n", false, false},                // Latin-1
        {"ok \xC3\xA9 then \xFF", false, false},    // a byte that starts nothing
        {"\xC0\xAF", false, false},                 // overlong
        {"\xED\xA0\x80", false, false},             // a surrogate
        {"\xF4\x90\x80\x80", false, false},         // past U+10FFFF
        {"ab \xE2\x94", true, true},                // cut by the sample's end
        {"ab \xE2\x94", false, false},              // cut by the file's end
        {"ab \xE2(", true, false},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(utf8_text_detect(bytes, c.bytes.size(), c.cut), c.utf8) << c.bytes;
    }
}

// Past the sample, bytes that break UTF-8 are one stand-in each, and the
// byte that broke a sequence starts the next character.
TEST(Utf8Text, LineReaderGivesAStandInPerBrokenByte) {
    struct Memory {
        std::string bytes;
        std::size_t pos = 0;
    } file{"\xC3\xA9 \xFF \xC3( \xE2\x94\x80\xF0\x9F\x98\x80\n"};
    murlo::ByteSource source{
        &file,
        [](void* context, void* buffer, std::size_t n) -> long {
            auto* f = static_cast<Memory*>(context);
            n = std::min(n, f->bytes.size() - f->pos);
            std::memcpy(buffer, f->bytes.data() + f->pos, n);
            f->pos += n;
            return static_cast<long>(n);
        },
        [](void* context, uint64_t offset) { static_cast<Memory*>(context)->pos = offset; },
    };
    murlo::LineStream stream;
    murlo::stream_attach(stream, source);
    stream.utf8 = true;
    char text[murlo::kLineChars + 1];
    murlo::line_read(stream, text);
    EXPECT_EQ(std::string(text), "\x82 \xA8 \xA8( \xC4\xA8");
}
