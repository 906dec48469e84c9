// Bytes a terminal sends for a key, and the PC key word they must give.
#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/tty.h"

namespace {

struct Case {
    const char* bytes;
    uint16_t word;  // 0: a complete key the PC has no word for
};

// Decodes everything, settling held bytes at the end as the escape
// timeout would.
std::vector<DecodedKey> decode_all(KeyDecoder& decoder) {
    std::vector<DecodedKey> keys;
    for (;;) {
        DecodedKey key = decoder.next();
        if (key.kind == DecodedKey::kNeedMore) key = decoder.settle();
        if (key.kind == DecodedKey::kNone || key.kind == DecodedKey::kNeedMore) return keys;
        keys.push_back(key);
    }
}

TEST(KeyDecoder, SequencesGiveTheirKeyWords) {
    const Case cases[] = {
        // printable keys keep their US scan codes
        {"a", 0x1E61}, {"A", 0x1E41}, {"1", 0x0231}, {" ", 0x3920}, {"<", 0x333C}, {"~", 0x297E},
        // control keys
        {"\r", 0x1C0D}, {"\t", 0x0F09}, {"\x7f", 0x0E08}, {"\x1b[Z", 0x0F00}, {"\x13", 0x1F13}, {"\x01", 0x1E01},
        // Alt as ESC prefix
        {"\x1bx", 0x2D00}, {"\x1b" "1", 0x7800},
        // cursor keys in CSI and SS3 (application mode) forms, with modifiers
        {"\x1b[A", 0x4800}, {"\x1bOA", 0x4800}, {"\x1b[B", 0x5000}, {"\x1b[D", 0x4B00}, {"\x1bOC", 0x4D00},
        {"\x1b[1;5A", 0x8D00}, {"\x1b[1;3B", 0xA000}, {"\x1b[1;5D", 0x7300},
        // editing keys (xterm and VT220 forms)
        {"\x1b[H", 0x4700}, {"\x1b[F", 0x4F00}, {"\x1b[1~", 0x4700}, {"\x1b[4~", 0x4F00}, {"\x1b[5~", 0x4900},
        {"\x1b[6~", 0x5100}, {"\x1b[2~", 0x5200}, {"\x1b[3~", 0x5300}, {"\x1b[5;5~", 0x8400},
        // function keys with Shift/Ctrl/Alt
        {"\x1bOP", 0x3B00}, {"\x1bOS", 0x3E00}, {"\x1b[15~", 0x3F00}, {"\x1b[21~", 0x4400}, {"\x1b[23~", 0x8500},
        {"\x1b[24~", 0x8600}, {"\x1b[1;2P", 0x5400}, {"\x1b[15;5~", 0x6200}, {"\x1b[1;3Q", 0x6900},
        {"\x1b[24;2~", 0x8800},
        // text outside ASCII arrives as UTF-8 and becomes code page 437
        {"\xc3\xa9", 0x0082}, {"\xc3\xbc", 0x0081}, {"\xc2\xbd", 0x00AB}, {"\xc3\x91", 0x00A5},
        // no PC key: characters the code page lacks, mouse reports
        {"\xe2\x82\xac", 0}, {"\x1b[<0;10;5M", 0},
        // reports and sequences nobody named pass by whole (termkey settles their bytes late)
        {"\x1b[?1;2c", 0}, {"\x9b;\xdb@", 0}, {"\x9b\x7f", 0}, {"\x1b\x1b[e", 0},
        // each extra ESC in front is one more Alt
        {"\x1b\x1b\x1b[x", 0},
        // sequences with intermediate bytes (libtermkey would crash on them)
        {"\x1b[%A", 0}, {"\x9b;%A", 0}, {"\x1b[1 q", 0},
        // keys by code point, and forms libtermkey would read out of bounds (no code
        // point, more than 16 parameters)
        {"\x1b[97;5u", 0x1E01}, {"\x1b[u", 0}, {"\x1b[;5u", 0}, {"\x1b[~", 0}, {"\x1b[;;;;;;;;;;;;;;;;1A", 0},
        // control characters inside a sequence are part of it
        {"\x1b[\x01u", 0}, {"\x1b[\x1bk", 0},
        // an old-style mouse report takes three raw bytes
        {"\x1b[Mab\x9b", 0},
        // "ESC [ <" is a mouse report to libtermkey whatever follows
        {"\x1b[<2\x1b\x1b[", 0},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder("xterm");
        decoder.feed(c.bytes);
        std::vector<DecodedKey> keys = decode_all(decoder);
        std::string shown;
        for (unsigned char b : std::string(c.bytes)) shown += (b < 0x20 || b >= 0x7F ? "\\x" + std::to_string(b) : std::string(1, b)) + " ";
        ASSERT_EQ(keys.size(), 1u) << shown;
        EXPECT_EQ(keys[0].kind, c.word ? DecodedKey::kKey : DecodedKey::kIgnored) << shown;
        EXPECT_EQ(keys[0].word, c.word) << shown << " gave " << std::hex << keys[0].word;
        EXPECT_EQ(keys[0].bytes, c.bytes) << shown;
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeoutAndSplitSequencesStillDecode) {
    KeyDecoder decoder("xterm");
    decoder.feed("\x1b");
    EXPECT_EQ(decoder.next().kind, DecodedKey::kNeedMore) << "a lone Esc may begin a sequence";
    EXPECT_TRUE(decoder.holding());
    DecodedKey esc = decoder.settle();
    EXPECT_EQ(esc.kind, DecodedKey::kKey);
    EXPECT_EQ(esc.word, 0x011B);
    EXPECT_FALSE(decoder.holding());
    EXPECT_EQ(decoder.next().kind, DecodedKey::kNone);

    // A sequence cut across two reads is one key, not Esc and text.
    decoder.feed("\x1b[");
    EXPECT_EQ(decoder.next().kind, DecodedKey::kNeedMore);
    decoder.feed("1;5C");
    DecodedKey right = decoder.next();
    EXPECT_EQ(right.word, 0x7400);
    EXPECT_EQ(right.bytes, "\x1b[1;5C");
}

TEST(KeyDecoder, KeysArriveInOrderFromOneRead) {
    KeyDecoder decoder("xterm");
    // A mouse report in between is passed by whole, not typed as text.
    decoder.feed("ab\x1b[A\x1b[<35;12;4Mc\r\x1b");
    std::vector<uint16_t> words;
    for (const DecodedKey& key : decode_all(decoder)) words.push_back(key.word);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x1E61, 0x3062, 0x4800, 0, 0x2E63, 0x1C0D, 0x011B}));
}

TEST(KeyDecoder, EveryByteGoesToExactlyOneKeyInOrder) {
    struct Run {
        std::string input;
        std::vector<uint16_t> words;
        std::string sequence;  // the bytes of the one unnamed sequence in it
    };
    const Run runs[] = {
        // invalid UTF-8, Tab, Alt+Esc, a sequence with an ESC inside it, text, Alt+<
        {"\xff\t\xfc\x1b\x1b\x1b[\x1bkey_f59\xff\xff\xdb\xf8\x1b<",
         {0, 0x0F09, 0, 0x0100, 0, 0x1265, 0x1579, 0x0C5F, 0x2166, 0x0635, 0x0A39, 0, 0, 0, 0, 0x3300},
         "\x1b[\x1bk"},
        // a C1 CSI right after a character (an invalid one, then e acute) begins a
        // sequence of its own; with an intermediate byte it is passed by whole
        {"\xff\x9b;%A\xc3\xa9\x9b!H", {0, 0, 0x0082, 0}, "\x9b;%A"},
        // the raw bytes of an old-style mouse report end inside a character, so
        // the C1 CSI after them begins a sequence
        {"\x1b[Mab\xc4\x9b~", {0, 0}, "\x1b[Mab\xc4"},
    };
    for (const Run& run : runs) {
        // one byte per read, the hardest cut for held sequences
        KeyDecoder decoder("xterm");
        std::vector<DecodedKey> keys;
        for (char c : run.input) {
            decoder.feed(std::string(1, c));
            for (DecodedKey key = decoder.next(); key.kind == DecodedKey::kKey || key.kind == DecodedKey::kIgnored;
                 key = decoder.next())
                keys.push_back(key);
        }
        for (const DecodedKey& key : decode_all(decoder)) keys.push_back(key);
        std::vector<uint16_t> words;
        std::string bytes;
        bool sequence_whole = false;
        for (const DecodedKey& key : keys) {
            words.push_back(key.word);
            bytes += key.bytes;
            sequence_whole |= key.bytes == run.sequence;
        }
        EXPECT_EQ(words, run.words) << run.input;
        EXPECT_EQ(bytes, run.input);
        EXPECT_TRUE(sequence_whole) << run.input;
    }
}

// termkey answers "\x9b=R" (an 8-bit CSI with a private marker it does not
// take) with a key of a type it does not have; the decoder drops it unread
// (a sanitizer build stops on reading such a type). The same input is a
// seed of the key decoding fuzz target.
TEST(KeyDecoder, AKeyOfATypeTermkeyDoesNotHaveIsDropped) {
    for (const char* input : {"\x9b=R", "a\x9b=Rb"}) {
        KeyDecoder decoder("xterm");
        decoder.feed(input);
        std::string bytes;
        std::vector<uint16_t> words;
        for (const DecodedKey& key : decode_all(decoder)) {
            bytes += key.bytes;
            if (key.kind == DecodedKey::kKey) words.push_back(key.word);
        }
        EXPECT_EQ(bytes, input);
        std::vector<uint16_t> letters;
        if (input[0] == 'a') letters = {0x1E61, 0x3062};
        EXPECT_EQ(words, letters) << input;
    }
}

TEST(KeyDecoder, LongPastesAreNotLost) {
    KeyDecoder decoder("xterm");
    std::string text;
    for (int i = 0; i < 3000; ++i) text += static_cast<char>('a' + i % 26);
    decoder.feed(text);
    std::vector<DecodedKey> keys = decode_all(decoder);
    ASSERT_EQ(keys.size(), text.size());
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(keys[i].word & 0xFF, static_cast<uint8_t>(text[i])) << i;
}

TEST(KeyDecoder, UnknownTerminalTypeStillDecodesCommonSequences) {
    KeyDecoder decoder("no-such-terminal-type");
    decoder.feed("\x1b[A\x1bOPq");
    std::vector<uint16_t> words;
    for (const DecodedKey& key : decode_all(decoder)) words.push_back(key.word);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x4800, 0x3B00, 0x1071}));
}

}  // namespace

TEST(CursorReport, OnlyAWholeReportAtTheEndIsTaken) {
    const struct Case {
        const char* bytes;
        std::size_t length;
        int row, col;
    } cases[] = {
        {"\x1b[7;12R", 7, 7, 12},          {"ab\x1b[1;1R", 6, 1, 1},  // typed keys before it stay
        {"\x1b[99999;1R", 10, 99999, 1},   {"\x1b[123456;1R", 0, 0, 0},  // too many digits
        {"\x1b[;5R", 0, 0, 0},             {"\x1b[5R", 0, 0, 0},          {"[7;12R", 0, 0, 0},
        {"\x1b[7;12", 0, 0, 0},            {"\x1b[1;2;3R", 0, 0, 0},      {"\x1b[?7;12R", 0, 0, 0},
    };
    for (const auto& c : cases) {
        int row = 0, col = 0;
        EXPECT_EQ(tty_cursor_report_at_end(c.bytes, &row, &col), c.length) << c.bytes + 1;
        if (c.length) {
            EXPECT_EQ(std::make_pair(row, col), std::make_pair(c.row, c.col)) << c.bytes + 1;
        }
    }
}

