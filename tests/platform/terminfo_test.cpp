#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/terminal/key_capabilities.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/tty.h"

#ifdef BATKIT_TEST_TINFO
#include <term.h>
#undef lines
#undef columns
#endif

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        // An unset variable and an empty one are told apart here, so the destructor can remove the
        // first and restore the second.
        had_ = old != nullptr;
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // outlive a change to the environment.
        if (had_) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// The names the library comparison asks for: seven output capabilities plus every key in
// key_capabilities(), so a key added to that table is compared without a change here.
std::vector<std::string> string_names() {
    std::vector<std::string> names = {"rep", "ech", "blink", "csr", "indn", "rin", "smglr"};
    for (const KeyCapability& key : key_capabilities()) names.push_back(key.name);
    return names;
}

// A terminal type compiled by tic into a directory of the test's own: 32-bit
// numbers (colours past 32767) and extended capabilities. Each test makes
// its own, so tests run side by side never read one that tic is writing;
// it is removed at the test's end. dir() is "" where tic is not installed.
class TerminfoFixture {
public:
    TerminfoFixture() {
        std::string pattern = ::testing::TempDir() + "batkit-terminfo-XXXXXX";
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        std::string source = folder_ + "/batkit-test.src";
        std::ofstream(source) << "batkit-test|a terminal of the tests,\n"
                                 "\tbce, colors#0x1000000,\n"
                                 "\tblink=\\E[5m, csr=\\E[%i%p1%d;%p2%dr, ech@, rep=%p1%c\\E[%p2%{1}%-%db,\n"
                                 "\tkcuu1=\\EOA, kf1=\\EOP, kf10=\\E[21~, kf11=\\E[23~, kf63=\\E[24;3~, kLFT=\\E[1;2D,\n"
                                 "\tkUP5=\\E[1;5A, kDN@, kRIT3=\\E[1;3C, Tc, Qn#7, Zz=zz,\n";
        std::string command = "tic -x -o '" + folder_ + "/entries' '" + source + "' 2>/dev/null";
        if (std::system(command.c_str()) == 0) dir_ = folder_ + "/entries";
    }
    ~TerminfoFixture() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    const std::string& dir() const { return dir_; }

private:
    std::string folder_, dir_;
};

}  // namespace

TEST(Terminfo, ReadsWhatTheEntryDeclaresStandardAndExtended) {
    TerminfoFixture fixture;
    const std::string& dir = fixture.dir();
    if (dir.empty()) GTEST_SKIP() << "tic is not installed";
    ScopedEnv terminfo("TERMINFO", dir);
    std::optional<TerminfoEntry> entry = terminfo_read("batkit-test");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->flag("bce"));
    EXPECT_EQ(entry->number("colors"), 0x1000000);
    EXPECT_EQ(entry->string("blink"), "\x1b[5m");
    EXPECT_FALSE(entry->string("ech"));  // cancelled
    EXPECT_FALSE(entry->string("smglr"));  // absent
    EXPECT_EQ(entry->string("kcuu1"), "\x1bOA");
    EXPECT_EQ(entry->string("kf1"), "\x1bOP");
    EXPECT_EQ(entry->string("kf10"), "\x1b[21~");
    EXPECT_EQ(entry->string("kf11"), "\x1b[23~");
    EXPECT_EQ(entry->string("kf63"), "\x1b[24;3~");
    EXPECT_EQ(entry->string("kLFT"), "\x1b[1;2D");
    EXPECT_EQ(entry->string("kUP5"), "\x1b[1;5A");
    EXPECT_EQ(entry->string("kRIT3"), "\x1b[1;3C");
    EXPECT_FALSE(entry->string("kDN"));
    EXPECT_TRUE(entry->flag("Tc"));
    EXPECT_EQ(entry->number("Qn"), 7);
    EXPECT_EQ(entry->string("Zz"), "zz");
    EXPECT_FALSE(entry->string("Tc"));  // a flag, not a string
    EXPECT_FALSE(entry->flag("Zz"));

    TtyCaps caps = tty_caps("batkit-test");
    EXPECT_EQ(caps.colors, 0x1000000);
    EXPECT_TRUE(caps.bce && caps.rep && caps.blink);
    EXPECT_FALSE(caps.ech || caps.scroll || caps.margins);
    std::vector<TtyKeyString> keys = tty_key_strings(caps);
    EXPECT_EQ(keys.size(), 8u);  // kcuu1 kf1 kf10 kf11 kf63 kLFT kUP5 kRIT3
}

#ifdef BATKIT_TEST_TINFO
// Every capability the backend reads, as the terminfo library reads it
// from the same entries: the system's terminal types and the fixture.
TEST(Terminfo, AgreesWithTheTerminfoLibrary) {
    TerminfoFixture fixture;
    const std::string& dir = fixture.dir();
    std::vector<std::string> types = {"xterm-256color", "xterm", "screen-256color", "tmux-256color", "linux",
                                      "vt100", "vt220", "dumb", "rxvt-unicode-256color", "xterm-direct", "putty"};
    if (!dir.empty()) types.push_back("batkit-test");
    ScopedEnv terminfo("TERMINFO", dir.empty() ? "/nonexistent" : dir);
    int compared = 0;
    for (const std::string& type : types) {
        std::optional<TerminfoEntry> ours = terminfo_read(type.c_str());
        int error = 0;
        bool theirs = setupterm(const_cast<char*>(type.c_str()), -1, &error) == 0;
        ASSERT_EQ(ours.has_value(), theirs) << type;
        if (!theirs) continue;
        ++compared;
        EXPECT_EQ(ours->flag("bce"), tigetflag(const_cast<char*>("bce")) > 0) << type;
        int colors = tigetnum(const_cast<char*>("colors"));
        EXPECT_EQ(ours->number("colors"), colors < 0 ? -1 : colors) << type;
        for (const std::string& name : string_names()) {
            const char* value = tigetstr(const_cast<char*>(name.c_str()));
            bool present = value != nullptr && value != reinterpret_cast<const char*>(-1);
            std::optional<std::string_view> our_value = ours->string(name);
            ASSERT_EQ(our_value.has_value(), present) << type << " " << name;
            if (present) {
                EXPECT_EQ(*our_value, value) << type << " " << name;
            }
        }
        del_curterm(cur_term);
    }
    EXPECT_GE(compared, 3);  // xterm, vt100 and dumb come with every terminfo
}
#endif

TEST(Terminfo, BrokenEntriesAreRefusedOrLackWhatTheyCannotHold) {
    // Low byte first, as the entry stores its 16-bit words: 0x0102 becomes 02 01, and -1, the mark
    // of an absent value, becomes FF FF.
    auto le = [](int value) {
        return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    };
    // Six words, so a full header is 12 bytes; the short-header case below cuts it to 11.
    auto header = [&](int magic, int names, int flags, int numbers, int strings, int table) {
        return le(magic) + le(names) + le(flags) + le(numbers) + le(strings) + le(table);
    };
    auto words = [&](std::initializer_list<int> values) {
        std::string bytes;
        for (int value : values) bytes += le(value);
        return bytes;
    };
    // A name, the flags up to bce (set), the numbers up to colors (8), and
    // the strings up to csr: csr "ab", the others absent.
    std::string good = header(0432, 2, 29, 14, 4, 4) + std::string("x\0", 2) + std::string(28, '\0') + "\x01" +
                       std::string(1, '\0') + words({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8}) +
                       words({-1, -1, -1, 0}) + std::string("ab\0c", 4);
    // Counting from 0, bce is flag 28, colors number 13 and csr string 3, hence the counts 29, 14
    // and 4. The 2 name bytes and 29 flags end on an odd offset, so one zero byte pads the entry
    // before the numbers; without it every later word would be read one byte off.
    auto entry = TerminfoEntry::parse(good);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->flag("bce"));
    EXPECT_EQ(entry->number("colors"), 8);
    EXPECT_EQ(entry->string("csr"), "ab");
    EXPECT_FALSE(entry->string("smglr"));  // past the entry's strings

    struct Case {
        const char* name;
        // A std::string keeps its length, so the zero bytes inside a header do not cut the case
        // short.
        std::string bytes;
    } refused[] = {
        {"empty", ""},
        {"a short header", header(0432, 0, 0, 0, 0, 0).substr(0, 11)},
        {"another magic", header(0433, 0, 0, 0, 0, 0)},
        {"a negative count", header(0432, 0, -2, 0, 0, 0)},
        {"sections past the end", header(0432, 2, 1, 1, 1, 100) + "x"},
    };
    for (const Case& c : refused) EXPECT_FALSE(TerminfoEntry::parse(c.bytes)) << c.name;

    // A string with no end in its table, and an extension that claims more
    // than is there: the entry stands without them.
    std::string unended = header(0432, 0, 0, 0, 4, 2) + words({-1, -1, -1, 0}) + "ab" + words({0, 0, 1, 5, 100});
    // The offset of csr is 0, but the table holds just "ab" with no zero byte after it. The five
    // words at the end announce one extended string, and none of its data follows.
    auto partial = TerminfoEntry::parse(unended);
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->string("csr"));
    EXPECT_FALSE(partial->string("kUP5"));
}

TEST(Terminfo, ANameThatCouldLeaveTheDirectoryIsNotLookedFor) {
    TerminfoFixture fixture;
    const std::string& dir = fixture.dir();
    if (dir.empty()) GTEST_SKIP() << "tic is not installed";
    {
        ScopedEnv terminfo("TERMINFO", dir);
        EXPECT_TRUE(terminfo_read("batkit-test"));
    }
    // From <dir>/b, "../b/batkit-test" under its first letter "." names
    // the fixture itself.
    ScopedEnv terminfo("TERMINFO", dir + "/b");
    for (const char* name : {"../b/batkit-test", "b/batkit-test", ".", "..", ""})
        EXPECT_FALSE(terminfo_read(name)) << name;
}
