// The one rule for files batkit writes, and host text in messages. What a
// whole program does with each output is tried in tests/outputs/.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/message_text.h"
#include "platform/host/output_file.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a new empty directory, so a test can count the entries in it and know that one
// entry means no temporary name was left behind.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "batkit-output-XXXXXX";
        // mkdtemp fills in the six X characters in place, so pattern must be a string that can be
        // written. The pointer it returns leads into pattern, and dir takes its own copy before
        // pattern goes.
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode keeps the bytes exactly as stored. A file that can't be opened reads as an empty
    // string, which then fails a comparison with the expected text.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the next line of a test looks at it.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path dir;
};

TEST_F(OutputFileTest, AnAbandonedOrFailedWriteLeavesTheOldFileAndNoTemporary) {
    fs::path file = dir / "report.json";
    write(file, "old");
    OutputFile out;
    std::string problem;
    ASSERT_TRUE(output_file_begin(file, OutputRule(), &out, &problem)) << problem;
    // These 4 bytes are put but never committed, so they must not show under the final name.
    ASSERT_TRUE(output_file_put(out, "half", 4, &problem));
    output_file_abandon(out);
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // Writing the same name again shows that the abandoned attempt doesn't stand in the way of a
    // later one.
    ASSERT_TRUE(output_file_write(file, "new", OutputRule(), &problem)) << problem;
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A whole file takes the old one's place, by a rename or (a file batkit
// keeps for itself) an exchange of names: a reader that has the old file
// open goes on reading it, the mode stays, and no other name is left.
TEST_F(OutputFileTest, AWholeFileReplacesTheOldOneAndLeavesNoOtherName) {
    for (OutputPlace place : {OutputPlace::kInPlaceToo, OutputPlace::kRegularOnly}) {
        fs::path file = dir / "screen";
        write(file, "old");
        // 0640 is neither the 0600 that temporary files usually get nor the 0644 of a plain new
        // file under umask 022, so finding it afterwards means the mode was carried over.
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        // Opened before the write but first read after it. Had the old file been truncated and
        // filled again in place, this stream would give "new".
        std::ifstream reader(file, std::ios::binary);
        OutputRule rule;
        rule.place = place;
        std::string problem;
        ASSERT_TRUE(output_file_write(file, "new", rule, &problem)) << problem;
        EXPECT_EQ(read(file), "new");
        std::string before;
        reader >> before;
        EXPECT_EQ(before, "old");
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        fs::remove(file);
    }
}

TEST_F(OutputFileTest, AppendingAddsToARegularFileAndMakesANewOne) {
    fs::path file = dir / "printer";
    std::string problem;
    // The first round finds no file and makes it, the second finds a regular file and adds to it.
    // Both texts are 4 bytes long, the length passed below.
    for (const char* text : {"one\n", "two\n"}) {
        OutputFile out;
        ASSERT_TRUE(output_file_append(file, OutputRule(), false, &out, &problem)) << problem;
        EXPECT_FALSE(out.in_place);
        ASSERT_TRUE(output_file_put(out, text, 4, &problem));
        ASSERT_TRUE(output_file_commit(out, &problem));
    }
    EXPECT_EQ(read(file), "one\ntwo\n");
}

// Each kind of name a host may hold, and what each rule does with it.
TEST_F(OutputFileTest, WhatIsRefusedAndWhy) {
    // Both the link and the own-file case lead to this file, so its text at the end tells whether
    // an open followed the link or changed the file before a commit.
    write(dir / "target", "keep");
    fs::create_symlink(dir / "target", dir / "link");
    fs::create_directory(dir / "directory");
    // Nobody opens this FIFO for reading. A plain blocking open for writing would wait for a
    // reader and hang the test, so the refusal has to come at once.
    mkfifo((dir / "fifo").c_str(), 0600);
    OutputRule users_output;
    OutputRule own_file;
    own_file.place = OutputPlace::kRegularOnly;
    struct Case {
        const char* name;
        const OutputRule& rule;
        const char* problem;  // "" when written
    } cases[] = {
        {"link", users_output, "it is a symbolic link"},
        {"directory", users_output, "it is a directory"},
        {"fifo", users_output, "no program is reading the FIFO"},
        {"fifo", own_file, "it is not a regular file"},
        {"new", own_file, ""},
        {"target", own_file, ""},
    };
    for (const Case& c : cases) {
        for (bool append : {false, true}) {
            OutputFile out;
            // Declared anew in each round, so an expected "" also means that a successful open
            // left no message.
            std::string problem;
            bool opened = append ? output_file_append(dir / c.name, c.rule, false, &out, &problem)
                                 : output_file_begin(dir / c.name, c.rule, &out, &problem);
            EXPECT_EQ(problem, c.problem) << c.name << (append ? " appended" : " replaced");
            // An empty expected problem stands for success: "new" must open and "link" must not,
            // whether replacing or appending.
            EXPECT_EQ(opened, *c.problem == 0) << c.name;
            if (opened) output_file_abandon(out);
        }
    }
    EXPECT_EQ(read(dir / "target"), "keep");
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

TEST_F(OutputFileTest, AFifoWithAReaderIsWrittenInPlace) {
    fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open before there is a writer. Without it this call would wait
    // for one, and the write comes later in this same thread.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string problem;
    ASSERT_TRUE(output_file_write(fifo, "through", OutputRule(), &problem)) << problem;
    char buffer[16] = {};
    // The 7 bytes of "through" wait in the pipe until this read. The global read is named with ::
    // because the fixture's own read would hide it, and the zeroed buffer of 16 keeps the text
    // terminated.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "through");
    close(reader);
    // Replacing by rename would have left a regular file under this name.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(MessageText, HostTextNeverActsOnTheTerminal) {
    struct Case {
        // Text with nothing to escape comes back unchanged from both functions. Otherwise quoted
        // adds quotation marks and also escapes quotes and backslashes, while safe leaves those
        // two as they are. Bytes that don't form whole UTF-8 are escaped one by one: E4 B8 lacks
        // its third byte and becomes \xe4\xb8, and in the latin1 row E9 is escaped but the t after
        // it stays.
        std::string text, quoted, safe;
    } cases[] = {
        {"/tmp/report.json", "/tmp/report.json", "/tmp/report.json"},
        {"/tmp/répertoire/中文", "/tmp/répertoire/中文", "/tmp/répertoire/中文"},
        {"a\x1b]0;owned\x07z", "\"a\\e]0;owned\\az\"", "a\\e]0;owned\\az"},
        {"tab\there\n", "\"tab\\there\\n\"", "tab\\there\\n"},
        {"say \"x\\\x7f", "\"say \\\"x\\\\\\x7f\"", "say \"x\\\\x7f"},
        {"csi\xc2\x9b" "31m", "\"csi\\xc2\\x9b31m\"", "csi\\xc2\\x9b31m"},  // C1 control, encoded
        {"latin1 \xe9t\xe9", "\"latin1 \\xe9t\\xe9\"", "latin1 \\xe9t\\xe9"},
        {"cut \xe4\xb8", "\"cut \\xe4\\xb8\"", "cut \\xe4\\xb8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(message_quote(c.text), c.quoted) << c.text;
        EXPECT_EQ(message_safe(c.text), c.safe) << c.text;
    }
}

}  // namespace
