// File search: DOS wildcards and which entries the search attributes allow.
#include "platform/dos/dos_file_search.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/dos/host_services.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

TEST(DosNameMatches, Wildcards) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "README", true},         {"*.*", ".profile", true},     {"*", "a.b.c", false},
        {"*.BAT", "autoexec.bat", true}, {"*.BAT", "autoexec.bak", false}, {"*.BAT", "bat", false},
        {"A?C", "abc", true},            {"A?C", "ac", false},          {"FOO??.TXT", "foo.txt", true},
        {"FOO??.TXT", "foo12.txt", true}, {"FOO??.TXT", "foo123.txt", false},
        {"README.*", "readme", true},    {"README.*", "readme.md", true}, {"README.*", "readmex", false},
        {"*.", "Makefile", true},        {"*.", "main.cpp", false},     {"config.sys", "CONFIG.SYS", true},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"t*.tar.gz", "test.tar.gz", true}, {"", "x", false},
        // Wildcards stay in their part: no more than the DOS search finds.
        {"*", "Makefile", true},         {"AUTO*", "autoexec.bat", false}, {"AUTO*.*", "autoexec.bat", true},
        {"A?C", "a.c", false},           {"F*T", "foo.txt", false},     {"*.G*", "x.tar.gz", true},
        {"*T", "foo.txt", false},        {"*.T", "foo.txt", false},     {"[a]*.*", "a.txt", false},
    };
    for (const Case& c : cases) EXPECT_EQ(dos_name_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// A directory of a few entries as drive C:, removed again however the test ends.
class DosFindFirst : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/batkit-find-XXXXXX";
        // /tmp may itself be a link; with the resolved path, the drive, the current directory and
        // the patterns built from root all agree.
        root = fs::canonical(mkdtemp(name));
        fs::create_directories(root / "Alpha");
        std::ofstream(root / ".hidden") << "h";
        std::ofstream(root / "beta.txt") << "bb";
        std::ofstream(root / "Gamma.TXT") << "ggg";
        // Both variables must be set before dos_services_start: the cases below count on C: and
        // the current directory being root.
        setenv("BATKIT_DRIVES", ("C=" + root.string()).c_str(), 1);
        setenv("BATKIT_CWD", root.c_str(), 1);
        dos_services_start(true);
    }
    void TearDown() override {
        unsetenv("BATKIT_DRIVES");
        unsetenv("BATKIT_CWD");
        // With an error code remove_all does not throw, so a failed cleanup cannot fail the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

TEST_F(DosFindFirst, SearchAttributesChooseEntries) {
    struct Case {
        std::string pattern;
        uint8_t attributes;
        const char* found;  // nullptr: nothing
    };
    // The attributes add kinds of entries to the ordinary files and do not filter those out. With
    // 0x10, Alpha joins Gamma.TXT and beta.txt and comes first in byte order. 0x2F has the hidden
    // bit but not the directory bit, so "alpha" finds nothing.
    const Case cases[] = {
        {"*.*", 0x00, "Gamma.TXT"},  // byte order: upper case first; hidden and directories left out
        {"*.*", 0x02, ".hidden"},
        {"*.*", 0x10, "Alpha"},
        {"*.*", 0x2F, ".hidden"},
        {"alpha", 0x2F, nullptr},
        {"C:\\*.txt", 0x00, "Gamma.TXT"},
        {"b*", 0x00, nullptr},  // without a dot: only names without an extension
        {"b*.*", 0x00, "beta.txt"},
        {root.string() + "/B*.TXT", 0x00, "beta.txt"},
        {"C:\\ALPHA\\", 0x10, nullptr},
        {"missing\\*.*", 0x2F, nullptr},
    };
    for (const Case& c : cases) {
        DosFileEntry entry;
        bool found = dos_find_first(c.pattern.c_str(), c.attributes, &entry);
        EXPECT_EQ(found, c.found != nullptr) << c.pattern << " " << int(c.attributes);
        // Both are checked because a null found must not be compared with a string.
        if (found && c.found) {
            EXPECT_EQ(entry.name, c.found) << c.pattern << " " << int(c.attributes);
        }
    }
    DosFileEntry entry;
    // Letter case does not matter in the search: this finds the directory created as "Alpha".
    ASSERT_TRUE(dos_find_first("ALPHA", 0x10, &entry));
    EXPECT_EQ(entry.attributes, 0x10);
    ASSERT_TRUE(dos_find_first("beta.txt", 0, &entry));
    // An ordinary file reports the archive bit although the search asked for no attributes. The
    // size is that of the "bb" written in SetUp.
    EXPECT_EQ(entry.attributes, 0x20);
    EXPECT_EQ(entry.size, 2u);
}
