// The environment hand-off: changes found in the block, the shell code
// written for them (sourced by real shells to prove that values come back
// byte for byte and that nothing in them runs), the file's safety, and the
// batkit.sh functions end to end with a stand-in program.
#include "platform/dos/environment_handoff.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/host_services.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a new directory of its own in dir and loses it afterwards, contents included, so
// fixed file names such as "env" cannot clash between tests.
class HandOff : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/batkit-handoff-XXXXXX";
        dir = mkdtemp(name);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode keeps every byte as written. A file that cannot be opened gives an empty string,
    // the same as an empty file.
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The name goes unquoted into a command line, so pass a plain word. Callers skip a shell that is
// not installed.
bool have_shell(const std::string& shell) {
    return std::system(("command -v " + shell + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(EnvironmentChanges, SetChangedAndUnsetRemoved) {
    // The first A is the one that counts: it equals A=1 below, so A is no change although a second
    // string differs. NOEQUALS is gone afterwards, yet it is not reported as unset.
    std::vector<std::string> before = {"A=1", "B=2", "C=3", "A=shadowed", "NOEQUALS"};
    std::vector<std::string> after = {"B=2", "C=4", "A=1", "NEW="};
    EnvironmentChanges changes = environment_changes(before, after);
    // C went from 3 to 4. "NEW=" is a variable set to nothing, which is not the same as one
    // removed.
    std::vector<std::pair<std::string, std::string>> set = {{"C", "4"}, {"NEW", ""}};
    EXPECT_EQ(changes.set, set);
    EXPECT_EQ(changes.unset, std::vector<std::string>{});
    changes = environment_changes(before, {"C=3"});
    // A had two strings in the old block but is listed once.
    EXPECT_EQ(changes.unset, (std::vector<std::string>{"A", "B"}));
}

// Names out of alphabetical order come back in block order: set in the
// order of the block now, unset in the order the block started with.
TEST(EnvironmentChanges, KeepBlockOrderWhateverTheNames) {
    std::vector<std::string> before = {"Z=1", "M=1", "K=1", "A=1", "K=shadowed"};
    std::vector<std::string> after = {"M=2", "Q=1", "K=1", "B=0", "Q=shadowed"};
    EnvironmentChanges changes = environment_changes(before, after);
    // Sorting by name would give B, M, Q here and A, Z below. K is left out because its first
    // string is the same in both blocks.
    std::vector<std::pair<std::string, std::string>> set = {{"M", "2"}, {"Q", "1"}, {"B", "0"}};
    EXPECT_EQ(changes.set, set);
    EXPECT_EQ(changes.unset, (std::vector<std::string>{"Z", "A"}));
}

TEST(EnvironmentBlockStrings, StopsAtTheEndMarkerOrTheBlockEnd) {
    // The zero at offset 7, right after the one that ends "B=", is an empty string and closes the
    // list, so the X at offset 8 must not show up.
    uint8_t block[16] = {'A', '=', '1', 0, 'B', '=', 0, 0, 'X', 0};
    EXPECT_EQ(environment_block_strings(block, 16), (std::vector<std::string>{"A=1", "B="}));
    uint8_t full[4] = {'A', '=', '1', '2'};  // no terminator at all
    EXPECT_EQ(environment_block_strings(full, 4), (std::vector<std::string>{"A=12"}));
}

TEST(ShellNames, OnlyShellIdentifiers) {
    for (const char* name : {"INPUT", "_x", "A1", "dir"}) EXPECT_TRUE(shell_name_valid(name)) << name;
    // A name is written into shell code without quotes, so one like "A;B" or "$(x)" would become
    // code of its own.
    for (const char* name : {"", "1X", "BAD-NAME", "A;B", "A B", "$(x)", "\x82"}) EXPECT_FALSE(shell_name_valid(name)) << name;
}

TEST_F(HandOff, HostileValuesComeBackExactlyAndRunNothing) {
    // V2, V3 and V6 each try to create this file; if it exists after a shell has read the script,
    // part of a value was run.
    std::string marker = (dir / "ran").string();
    const std::vector<std::pair<std::string, std::string>> values = {
        {"V1", "it's"},
        {"V2", "$(touch " + marker + ")"},
        {"V3", "`touch " + marker + "`"},
        {"V4", "line one\nline two\n"},
        {"V5", "back\\slash \\' \\\\n"},
        {"V6", "'; touch " + marker + "; echo '"},
        {"V7", "${HOME} $HOME \"quoted\" * ? [a] ~ !x %PATH%"},
        {"V8", ""},
        {"V9", std::string("caf\x82 \xDB")},  // PC text: e acute and a full block
    };
    EnvironmentChanges changes;
    changes.set = values;
    // One bad name in each list: these must be left out without making the rest of the script
    // fail.
    changes.set.emplace_back("BAD-NAME", "x");
    changes.unset = {"GONE", "NOT;VALID"};
    fs::path script = dir / "env.sh";
    ASSERT_TRUE(environment_handoff_write(script, environment_handoff_script(changes)));
    EXPECT_EQ(read(script).find("BAD-NAME"), std::string::npos);
    EXPECT_EQ(read(script).find("NOT;VALID"), std::string::npos);

    // The values are printed straight into files because $(...) would strip the newline at the end
    // of V4. The eval only builds the variable's name; the value itself is expanded once, in
    // double quotes, and not read as code again.
    for (const std::string shell : {"sh", "bash", "dash", "zsh"}) {
        if (!have_shell(shell)) continue;
        // Each value goes to its own file so that every byte can be compared.
        std::string command = "GONE=here; export GONE; . '" + script.string() + "' && for v in V1 V2 V3 V4 V5 V6 V7 V8 V9; do"
                              " eval \"printf '%s' \\\"\\$$v\\\"\" > '" + dir.string() + "'/out.$v; done;"
                              " printf '%s' \"${GONE-unset}\" > '" + dir.string() + "/out.GONE'";
        // system() starts a shell of its own. Passing the command through a variable lets that
        // outer shell hand it on as one argument, with no second layer of quoting.
        std::string run = shell + " -c \"$BATKIT_TEST_COMMAND\"";
        setenv("BATKIT_TEST_COMMAND", command.c_str(), 1);
        ASSERT_EQ(std::system(run.c_str()), 0) << shell;
        for (const auto& [name, value] : values)
            EXPECT_EQ(read(dir / ("out." + name)), machine_text_to_host(value)) << shell << " " << name;
        // GONE was exported before the script was read, so its unset line must have worked.
        // Without a colon, ${GONE-unset} tells an unset variable from an empty one.
        EXPECT_EQ(read(dir / "out.GONE"), "unset") << shell;
        EXPECT_FALSE(fs::exists(marker)) << shell << " ran something from a value";
    }
    unsetenv("BATKIT_TEST_COMMAND");
    // The loop takes its expected text from this same function, so one conversion is checked
    // against literal bytes.
    EXPECT_EQ(machine_text_to_host("caf\x82"), "caf\xC3\xA9");
}

TEST_F(HandOff, FileIsPrivateAndNeverFollowsALink) {
    fs::path file = dir / "env";
    ASSERT_TRUE(environment_handoff_write(file, "unset X\n"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(environment_handoff_write(file, "x"));
    EXPECT_EQ(read(file), "x");  // truncated, not appended

    fs::path target = dir / "target";
    // The temporary stream closes at the end of the statement, so "keep" is on disk before the
    // link is tried.
    std::ofstream(target) << "keep";
    fs::create_symlink(target, dir / "link");
    EXPECT_FALSE(environment_handoff_write(dir / "link", "export X='y'\n"));
    EXPECT_EQ(read(target), "keep");
}

TEST_F(HandOff, JsonSection) {
    EnvironmentChanges changes;
    changes.set = {{"INPUT", "A \"B\"\x82"}};
    changes.unset = {"COUNTER"};
    // Quotes are escaped for JSON, and the PC byte 82 comes out as the two UTF-8 bytes of e acute.
    EXPECT_EQ(environment_handoff_json(changes), "{\"set\":{\"INPUT\":\"A \\\"B\\\"\xC3\xA9\"},\"unset\":[\"COUNTER\"]}");
    EXPECT_EQ(environment_handoff_json({}), "{\"set\":{},\"unset\":[]}");
}

TEST_F(HandOff, FinishWritesWhatTheRunChanged) {
    fs::path file = dir / "env";
    setenv("BATKIT_ENVFILE", file.c_str(), 1);
    // This must be set before environment_start, or its absence at the end would not count as a
    // change.
    setenv("BATKIT_HANDOFF_OLD", "1", 1);
    environment_start();
    EnvironmentBlock* block = dos_parent_environment();
    ASSERT_NE(block, nullptr);
    // Edit the block as a program would: drop one string, add another.
    std::vector<std::string> strings = environment_block_strings(block->bytes, block->size);
    std::erase(strings, std::string("BATKIT_HANDOFF_OLD=1"));
    strings.push_back("INPUT=it's");
    // Zeros first: the copies below write no terminators, they only step over one byte.
    // "INPUT=it's" takes 10 bytes and moves at by 11. The string dropped was 20 bytes long, so the
    // new list needs less room than the old one.
    std::fill(block->bytes, block->bytes + block->size, 0);
    std::size_t at = 0;
    for (const std::string& text : strings) {
        std::copy(text.begin(), text.end(), block->bytes + at);
        at += text.size() + 1;
    }
    environment_finish();
    // A quote inside a value closes the quoted text, adds an escaped quote and opens it again. Set
    // lines come before unset lines.
    EXPECT_EQ(read(file), "export INPUT='it'\\''s'\nunset BATKIT_HANDOFF_OLD\n");
    unsetenv("BATKIT_ENVFILE");
    unsetenv("BATKIT_HANDOFF_OLD");
    // Starts again with both variables gone, so that this test's state does not stay for later
    // tests in the process.
    environment_start();
}

// The shell functions with a stand-in program that sets and removes
// variables through the hand-off file and ends with status 3.
TEST_F(HandOff, ShellFunctionsTakeOverTheVariables) {
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    {
        // The inner block closes the file before it is run; until then text may still be buffered,
        // and a file open for writing may be refused as a program.
        std::ofstream program(bin / "garnovel");
        program << "#!/bin/sh\n"
                   "printf '%s\\n' \"export DIR='C:\\\\it'\\\\''s'\" 'unset COUNTER' > \"$BATKIT_ENVFILE\"\n"
                   "printf '%s' \"$1\" > \"$TMPDIR/arg\"\n"
                   "exit 3\n";
    }
    fs::permissions(bin / "garnovel", fs::perms::owner_all);
    std::string script = std::string(BATKIT_SOURCE_DIR) + "/scripts/batkit.sh";
    for (const std::string shell : {"sh", "bash", "dash", "zsh"}) {
        if (!have_shell(shell)) continue;
        // TMPDIR points into the test's directory, so whatever the functions create there can be
        // looked for afterwards.
        std::string command = ". '" + script + "'; COUNTER=5; export COUNTER; TMPDIR='" + dir.string() +
                              "'; export TMPDIR; BATKIT_BIN='" + bin.string() + "' garnovel '/pth x';"
                              " rc=$?; printf '%s|%s|%s' \"$rc\" \"$DIR\" \"${COUNTER-none}\" > '" +
                              (dir / "result").string() + "'";
        setenv("BATKIT_TEST_COMMAND", command.c_str(), 1);
        ASSERT_EQ(std::system((shell + " -c \"$BATKIT_TEST_COMMAND\"").c_str()), 0) << shell;
        // Status 3 outlasts the reading of the hand-off file, DIR arrives with its backslash and
        // quote, and COUNTER, exported as 5, is unset.
        EXPECT_EQ(read(dir / "result"), "3|C:\\it's|none") << shell;
        // The private directory is gone; the stand-in got its argument whole.
        EXPECT_EQ(read(dir / "arg"), "/pth x") << shell;
        // Otherwise the next shell could pass on the argument this one left behind.
        fs::remove(dir / "arg");
        int left = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            if (std::string(entry.path().filename()).starts_with("batkit.")) ++left;
        EXPECT_EQ(left, 0) << shell;
    }
    unsetenv("BATKIT_TEST_COMMAND");
}
