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
        // reports and sequences nobody named pass by whole
        {"\x1b[?1;2c", 0}, {"\x9b;\xdb@", 0}, {"\x9b\x7f", 0}, {"\x1b\x1b[e", 0},
        // each extra ESC in front is one more Alt
        {"\x1b\x1b\x1b[x", 0},
        // sequences with intermediate bytes
        {"\x1b[%A", 0}, {"\x9b;%A", 0}, {"\x1b[1 q", 0},
        // keys by code point, and forms without the number a key needs or with more
        // parameters than a key has
        {"\x1b[97;5u", 0x1E01}, {"\x1b[u", 0}, {"\x1b[;5u", 0}, {"\x1b[~", 0}, {"\x1b[;;;;;;;;;;;;;;;;1A", 0},
        // control characters inside a sequence are part of it
        {"\x1b[\x01u", 0}, {"\x1b[\x1bk", 0},
        // an old-style mouse report takes three raw bytes
        {"\x1b[Mab\x9b", 0},
        // "ESC [ <" begins a mouse report whatever follows
        {"\x1b[<2\x1b\x1b[", 0},
        // the Linux console's F1..F5; rxvt's Shift ($), Ctrl (^), Ctrl+Shift (@) and
        // Ctrl+cursor keys, its Home and End
        {"\x1b[[A", 0x3B00}, {"\x1b[[E", 0x3F00}, {"\x1b[23$", 0x8700}, {"\x1b[5^", 0x8400}, {"\x1b[3@", 0x9300},
        {"\x1bOa", 0x8D00}, {"\x1b[a", 0x4800}, {"\x1b[7~", 0x4700}, {"\x1b[8~", 0x4F00},
        // the keypad in application mode gives its plain keys
        {"\x1bOM", 0x1C0D}, {"\x1bOk", 0x0D2B}, {"\x1bOp", 0x0B30},
        // keys by code point: xterm's modifyOtherKeys, CSI-u with kitty's sub-parameters
        {"\x1b[27;5;97~", 0x1E01}, {"\x1b[13;3u", 0x1C00}, {"\x1b[97:65;6u", 0x1E01},
        // C0 controls: ^H is Ctrl+H where Backspace sends DEL (as xterm's does), LF Ctrl+J
        {"\x08", 0x2308}, {"\n", 0x240A}, {"\x1c", 0x2B1C},
        // Alt with keys that are sequences themselves, an 8-bit CSI key
        {"\x1b\x1b[A", 0x9800}, {"\x1b\x1bOP", 0x6800}, {"\x1b\x7f", 0x0E00}, {"\x9b" "A", 0x4800},
        // a cursor position report is no key
        {"\x1b[7;12R", 0},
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

// "\x9b=R" (an 8-bit CSI with a private marker, an answer of the terminal)
// is passed by whole between the keys around it. The same input is a seed
// of the key decoding fuzz target.
TEST(KeyDecoder, AnEightBitAnswerBetweenKeysIsPassedBy) {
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

// What settling makes of bytes cut short, and where one key ends and the
// next begins around bytes that make no key.
TEST(KeyDecoder, CutOffAndBrokenInputSplitsAsTyped) {
    struct Part {
        uint16_t word;
        std::string bytes;
    };
    const std::string too_long = "\x1b[" + std::string(70, '1') + "A";
    const struct Run {
        std::string input;
        std::vector<Part> parts;
    } runs[] = {
        // a sequence cut off counts as Alt+[ and typed text; a lone SS3 as Alt+O
        {"\x1b[1;", {{0x1A00, "\x1b["}, {0x0231, "1"}, {0x273B, ";"}}},
        {"\x1bO", {{0x1800, "\x1bO"}}},
        {"\x1b\x1b", {{0x0100, "\x1b\x1b"}}},
        // half a character, an overlong one: no key, byte by byte after the lead
        {"\xc3", {{0, "\xc3"}}},
        {"\xe0\x80\xaf", {{0, "\xe0"}, {0, "\x80"}, {0, "\xaf"}}},
        // Esc typed just before a mouse report stays Esc; the report reaches the
        // mouse whole
        {"\x1b\x1b[<0;10;5M", {{0x011B, "\x1b"}, {0, "\x1b[<0;10;5M"}}},
        // past the longest sequence: its first bytes pass by, the rest is typed
        {too_long, {{0, too_long.substr(0, kLongestSequence)}, {0x0231, "1"}, {0x0231, "1"}, {0x0231, "1"},
                    {0x0231, "1"}, {0x0231, "1"}, {0x0231, "1"}, {0x0231, "1"}, {0x0231, "1"}, {0x1E41, "A"}}},
    };
    for (const Run& run : runs) {
        KeyDecoder decoder("xterm");
        decoder.feed(run.input);
        std::vector<DecodedKey> keys = decode_all(decoder);
        ASSERT_EQ(keys.size(), run.parts.size()) << run.input;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].word, run.parts[i].word) << run.input << " key " << i;
            EXPECT_EQ(keys[i].bytes, run.parts[i].bytes) << run.input << " key " << i;
        }
    }
}

// The terminal's own key strings come before the built-in forms, and a
// string that may still grow into a longer one of them is waited for.
TEST(KeyDecoder, TerminfoKeyStringsComeFirst) {
    KeyDecoder decoder(std::vector<TtyKeyString>{
        {"kf1", "\x1bOq"}, {"kbs", "\x08"}, {"kf3", "\x1bOPP"}, {"kf4", "q"}, {"kcbt", "\x1b[Z"}, {"kUP5", "\x1b[1;9A"}});
    decoder.feed("\x1bOq\x08\x1bOPPq\x1b[1;9A");
    std::vector<uint16_t> words;
    for (const DecodedKey& key : decode_all(decoder)) words.push_back(key.word);
    // F1 (not keypad 1), Bksp (not Ctrl+H), F3, q (no key string begins with text), Ctrl+Up
    EXPECT_EQ(words, (std::vector<uint16_t>{0x3B00, 0x0E08, 0x3D00, 0x1071, 0x8D00}));

    decoder.feed("\x1bOP");
    EXPECT_EQ(decoder.next().kind, DecodedKey::kNeedMore) << "may still become F3";
    EXPECT_EQ(decoder.settle().word, 0x3B00) << "settled: the built-in F1";
}

TEST(KeyDecoder, TerminfoKeyStringsComeFromTheEntryReadWithTheOtherCapabilities) {
    std::vector<TtyKeyString> keys = tty_key_strings(tty_caps("xterm"));
    if (keys.empty()) GTEST_SKIP() << "built without terminfo, or no entry for xterm here";
    auto has = [&](const char* name, const char* bytes) {
        for (const TtyKeyString& key : keys)
            if (key.name == name) return key.bytes == bytes;
        return false;
    };
    EXPECT_TRUE(has("kf1", "\x1bOP"));
    EXPECT_TRUE(has("kcbt", "\x1b[Z"));
    EXPECT_TRUE(has("kdch1", "\x1b[3~"));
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

