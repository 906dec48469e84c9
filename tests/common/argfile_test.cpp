/*
 * Builds argument files in memory or on disk, lets the reader turn them into lists, and compares
 * the arguments, the status and the amount of input consumed. The parsing rules are checked
 * through a read callback over a string, so those tests need no disk and can count the bytes
 * taken. The loading tests write real temporary files and prepare the virtual PC first, since the
 * loader also works on the screen. Its failures end the process, so they run in death-test
 * children, where an exit handler prints the final screen state for the parent to match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/argfile.h"
#include "common/cursor.h"
#include "common/screen.h"
#include "menu/settings.h"
#include "message/settings.h"
#include "platform/pc/pc.h"
#include "support/test_machine.h"

namespace {

// The menu file of the usage example: two lists under @MAIN and @GAMES.
const char kMenus[] =
    "@MAIN\n176\nMain Menu\nWord Processor\nGames\n"
    "@GAMES\n+31\n14\n112\n48\n* Games *\nGames Menu\nChess\n";

// Numbers run from 1 and each line gets its line end, so lines(2, "a") gives "a1\na2\n". The last
// line is therefore complete, which matters because the reader drops a line without a line end.
std::string lines(int count, const std::string& prefix) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\n";
    return text;
}

// Starts at 1 because slot 0 does not hold an argument of the list but is still part of count.
std::vector<std::string> texts(const ArgumentList& list) {
    std::vector<std::string> out;
    for (int i = 1; i < list.count; ++i) out.emplace_back(list.values[i]);
    return out;
}

// The order matters: rmdir removes an empty folder and fails on one that still holds the file. The
// path must contain a slash, as the folder is what stands before the last one.
void remove_with_folder(const std::string& path) {
    std::remove(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
}

// The files of TempFiles not yet removed, removed when the process exits: a
// death test's child runs its test again and ends inside it, by exit(),
// without unwinding it.
struct Leftovers {
    std::vector<std::string> paths;
    ~Leftovers() {
        for (const std::string& path : paths) remove_with_folder(path);
    }
};
// Built on the first call, which the first TempFile makes. In a death-test child that is before
// report_run_at_exit registers its handler, and exit() works in reverse order, so the report is
// printed first and the files go after it.
Leftovers& leftovers() {
    static Leftovers files;
    return files;
}

// A file in the temporary directory, removed at the end of the test.
struct TempFile {
    std::string path;
    // Each file gets a folder of its own, so a test can choose any file name without clashing with
    // another run.
    explicit TempFile(const std::string& contents, const char* name = "args.txt") {
        char dir[] = "/tmp/batkit-argfile-XXXXXX";
        // mkdtemp writes the unique name over the X characters, which is why dir is a writable
        // array and not a pointer to a literal.
        path = std::string(mkdtemp(dir)) + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // Written by length in binary mode, so zero bytes, carriage returns and Ctrl+Z reach the
        // file unchanged.
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
        leftovers().paths.push_back(path);
    }
    ~TempFile() {
        remove_with_folder(path);
        auto& paths = leftovers().paths;
        // Takes the path off the list once the file is gone, so that the clean-up at exit does not
        // try it again.
        paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    }
};

// File contents in memory, counting the bytes the reader asked for.
struct MemorySource {
    const std::string& contents;
    std::size_t at = 0;

    // Hands out at most what is left and returns 0 once the contents are used up, which is how the
    // reader learns of the end of the file. The position moves by the bytes delivered, so it
    // doubles as the count of bytes read.
    static long read(void* context, char* buffer, std::size_t bytes) {
        auto* self = static_cast<MemorySource*>(context);
        std::size_t n = std::min(bytes, self->contents.size() - self->at);
        self->contents.copy(buffer, n, self->at);
        self->at += n;
        return static_cast<long>(n);
    }
};

// Runs the reader over a string. The optional bytes_read receives the final position in the
// source, including what the reader fetched ahead but did not use.
ArgfileStatus read_text(const std::string& contents, const char* label, ArgumentList* list,
                        std::size_t* bytes_read = nullptr) {
    MemorySource source{contents};
    ArgfileStatus status = argfile_read(ArgfileSource{MemorySource::read, &source}, label, list);
    if (bytes_read) *bytes_read = source.at;
    return status;
}

}  // namespace

// One row per parsing rule. The least obvious one is an @ inside the first line: the rest of that
// line and its line end are dropped and the text goes on with the next line, so "ab@xyz\ncd\n"
// gives the single argument "abcd". After the first argument an @ ends the list instead, and the
// line it stands in is lost.
TEST(ArgfileRead, FileCases) {
    const std::string seventy(70, 'a');
    struct Case {
        const char* name;
        // A hex escape takes in every hex digit that follows it, so literals such as "\x1A" "C"
        // are written in two pieces; joined, the C would become part of the escape.
        std::string contents;
        const char* label;
        ArgfileStatus status;
        // Compared with the slots from 1 on, and just for rows that expect kLoaded.
        std::vector<std::string> args;
    } cases[] = {
        {"label found without regard to case", kMenus, "@games", ArgfileStatus::kLoaded,
         {"+31", "14", "112", "48", "* Games *", "Games Menu", "Chess"}},
        {"no label: the first label line is passed over, the next @ ends the list", kMenus, nullptr,
         ArgfileStatus::kLoaded, {"176", "Main Menu", "Word Processor", "Games"}},
        {"label missing", kMenus, "@OPTIONS", ArgfileStatus::kLabelNotFound, {}},
        {"the whole label line is compared", "@MAIN \nA\n", "@MAIN", ArgfileStatus::kLabelNotFound, {}},
        {"a shorter label line does not match", "@MAI\nA\n", "@MAIN", ArgfileStatus::kLabelNotFound, {}},
        {"label line with a carriage return", "@MAIN\r\nA\r\nB\r\n", "@main", ArgfileStatus::kLoaded, {"A", "B"}},
        {"label as the very last line", "A\n@END\n", "@END", ArgfileStatus::kLoaded, {}},
        {"label cut off by the end of the file", "A\n@END", "@END", ArgfileStatus::kLabelNotFound, {}},
        {"tabs and carriage returns go, blanks stay", "one\ttwo\r\n  three four \n", nullptr,
         ArgfileStatus::kLoaded, {"onetwo", "  three four "}},
        {"empty lines are skipped", "\n\nA\n\n\nB\n", nullptr, ArgfileStatus::kLoaded, {"A", "B"}},
        {"only empty lines", "\n\n\r\n\n", nullptr, ArgfileStatus::kLoaded, {}},
        {"empty file", "", nullptr, ArgfileStatus::kLoaded, {}},
        {"a last line without line end is lost", "A\nB", nullptr, ArgfileStatus::kLoaded, {"A"}},
        {"a line of 100 characters keeps 70", std::string(100, 'a') + "\nB\n", nullptr, ArgfileStatus::kLoaded,
         {seventy, "B"}},
        {"a line of 10000 characters keeps 70", std::string(10000, 'a') + "\nB\n", nullptr, ArgfileStatus::kLoaded,
         {seventy, "B"}},
        {"@ after the first argument ends the list", "A\nMeet @ noon\nB\n", nullptr, ArgfileStatus::kLoaded, {"A"}},
        {"@ in the first line: the next line continues it", "Meet @ noon\nthere\nX\n", nullptr,
         ArgfileStatus::kLoaded, {"Meet there", "X"}},
        {"@ in the first line after a label", "@L\nab@xyz\ncd\n", "@L", ArgfileStatus::kLoaded, {"abcd"}},
        {"end of file while a label line is passed over", "@MAIN", nullptr, ArgfileStatus::kEndInLabelSkip, {}},
        {"end of file in the next label line before any argument", "@A\n\n@B", "@a", ArgfileStatus::kEndInLabelSkip,
         {}},
        {"Ctrl+Z ends the file", "A\nB\n\x1A" "C\n", nullptr, ArgfileStatus::kLoaded, {"A", "B"}},
        {"Ctrl+Z ends a label search", "\x1A@MAIN\nA\n", "@MAIN", ArgfileStatus::kLabelNotFound, {}},
        {"a long label line before the wanted one", "@" + std::string(5000, 'x') + "\n@MAIN\nA\n", "@MAIN",
         ArgfileStatus::kLoaded, {"A"}},
        {"UTF-8 lines come in code page 437", "Gr\xC3\xBC\xC3\x9F" "e\n", nullptr, ArgfileStatus::kLoaded,
         {"Gr\x81\xE1" "e"}},
        {"bytes that are not UTF-8 are code page 437 already", "Gr\x81\xE1" "e\n", nullptr, ArgfileStatus::kLoaded,
         {"Gr\x81\xE1" "e"}},
        {"70 characters of two bytes each", [] {
             // Makes 200 bytes of UTF-8 for 100 characters. The expected 70 bytes show that the
             // limit counts characters after conversion; counted in input bytes it would leave 35.
             std::string s;
             for (int i = 0; i < 100; ++i) s += "\xC3\xA9";
             return s + "\n";
         }(),
         nullptr, ArgfileStatus::kLoaded, {std::string(70, '\x82')}},
        {"UTF-8 label line", "@M\xC3\xBC" "de\nA\n", "@m\x81" "DE", ArgfileStatus::kLoaded, {"A"}},
    };
    for (const Case& c : cases) {
        ArgumentList list{};
        EXPECT_EQ(read_text(c.contents, c.label, &list), c.status) << c.name;
        if (c.status != ArgfileStatus::kLoaded) continue;
        EXPECT_EQ(texts(list), c.args) << c.name;
        // The list is laid out like argv: count includes slot 0, and a null pointer follows the
        // last argument. Seven arguments thus give count 8, with values[8] null.
        EXPECT_EQ(list.count, static_cast<int>(c.args.size()) + 1) << c.name;
        EXPECT_EQ(list.values[list.count], nullptr) << c.name;
        ASSERT_NE(list.values[0], nullptr) << c.name;
    }
}

// The limit is 53 arguments, so a full list has count 54 and its closing null sits in slot 54.
TEST(ArgfileRead, KeepsTheFirst53LinesOfALongList) {
    ArgumentList list{};
    ASSERT_EQ(read_text(lines(60, "line ") + "@NEXT\nX\n", nullptr, &list), ArgfileStatus::kLoaded);
    EXPECT_EQ(list.count, 54);
    EXPECT_STREQ(list.values[1], "line 1");
    EXPECT_STREQ(list.values[53], "line 53");
    EXPECT_EQ(list.values[54], nullptr);

    // The lines beyond the limit are passed over up to the end of the list.
    ASSERT_EQ(read_text(lines(53, "a") + "\n" + std::string(5000, 'z') + "b\nc", nullptr, &list),
              ArgfileStatus::kLoaded);
    // The list variable is reused, so a53 in the last slot also shows that the second read
    // replaced the first one's entries. Neither the 5001-character line nor the unfinished "c"
    // after the full list changes the status.
    EXPECT_EQ(list.count, 54);
    EXPECT_STREQ(list.values[53], "a53");
}

// Feeds 200000 pseudo-random bytes with and without a label. The status is not checked, since it
// depends on the bytes; what must hold for any outcome is a count from 1 to 54 and arguments of at
// most 70 characters.
TEST(ArgfileRead, BinaryContentStaysWithinTheLimits) {
    std::string bytes;
    uint32_t x = 12345;
    for (int i = 0; i < 200000; ++i) {
        // A fixed start value gives the same bytes in every run, so a failure can be repeated.
        // Unsigned arithmetic wraps by definition, and the top byte is taken because the low bits
        // of such a generator repeat quickly.
        x = x * 1664525u + 1013904223u;
        bytes += static_cast<char>(x >> 24);
    }
    // The cast gives both elements the type const char*; a bare nullptr beside a string literal
    // would leave the list without a common type.
    for (const char* label : {static_cast<const char*>(nullptr), "@x"}) {
        ArgumentList list{};
        read_text(bytes, label, &list);
        ASSERT_GE(list.count, 1);
        ASSERT_LE(list.count, 54);
        for (int i = 1; i < list.count; ++i) EXPECT_LE(std::string(list.values[i]).size(), 70u);
    }
}

// A list is read only as far as it goes: a large file whose label stands
// at the top costs what a small one does.
TEST(ArgfileRead, StopsReadingWhereTheListEnds) {
    std::string big = "@TOP\nFirst\nSecond\n@REST\n" + std::string(10 << 20, 'x') + "\n";
    ArgumentList list{};
    std::size_t bytes = 0;
    EXPECT_EQ(read_text(big, "@top", &list, &bytes), ArgfileStatus::kLoaded);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"First", "Second"}));
    // The bound leaves room for reading ahead in blocks but not for running through the 10 MiB
    // line behind @REST.
    EXPECT_LE(bytes, 8192u);
    // A list that fills its 53 places ends there too, without a next label.
    std::string long_list = "@L\n" + lines(60, "a") + std::string(10 << 20, 'y');
    // The label and the 60 short lines take 234 bytes. Behind them stand 10 MiB without a line
    // end, so a reader looking for the end of the list would go far past the bound.
    EXPECT_EQ(read_text(long_list, "@L", &list, &bytes), ArgfileStatus::kLoaded);
    EXPECT_EQ(list.count, 54);
    EXPECT_LE(bytes, 8192u);
}

// Loading by the command-line argument: the name is the text before the
// label and the blanks in front of it.
TEST(LoadArgumentFile, OpensTheNameBeforeTheLabel) {
    test_machine_reset();
    screen_select();
    TempFile file(kMenus);
    // The blank before @games belongs to neither part: kept in the name, it would make the file
    // impossible to find.
    const ArgumentList& list = load_argument_file((file.path + " @games").c_str(), torquine::kArgfileMessages, 0x1E);
    EXPECT_EQ(list.count, 8);
    EXPECT_STREQ(list.values[7], "Chess");
    const ArgumentList& plain = load_argument_file(file.path.c_str(), velk::kArgfileMessages, 0x1E);
    EXPECT_EQ(texts(plain), (std::vector<std::string>{"176", "Main Menu", "Word Processor", "Games"}));
}

TEST(LoadArgumentFile, NameIsAPathNeverACommand) {
    test_machine_reset();
    screen_select();
    // A shell would split this name at the semicolon; opened as a plain path it is an ordinary
    // file name.
    TempFile file("A\n", "menu;x");
    const ArgumentList& list = load_argument_file(file.path.c_str(), velk::kArgfileMessages, 0x07);
    EXPECT_EQ(texts(list), std::vector<std::string>{"A"});
}

namespace {

// At exit, tells the parent what the run left: the console text (line ends
// as "|"), the attribute of a cell far from the text, and the cursor.
void report_run_at_exit() {
    std::atexit([] {
        std::string console = pc().console_text;
        for (char& ch : console)
            if (ch == '\n') ch = '|';
        CursorState cursor = bios_cursor();
        // Goes to stderr because that is the stream EXPECT_EXIT matches its pattern against. Bit
        // 0x20 of the cursor's start line is what marks it as hidden.
        std::fprintf(stderr, "console[%s] attr[%02X] cursor[%d,%d,%s]", console.c_str(), test_attr(20, 70), cursor.row,
                     cursor.col, (cursor.start & 0x20) ? "hidden" : "shown");
    });
}

// Leaves a state that differs from what a failure message should produce: attribute 0x4F, text all
// over the screen, a hidden cursor at 9,9. Whatever the report shows otherwise was changed by the
// loader.
void start_run() {
    test_machine_reset();
    screen_select();
    screen_fill(0x4F, 'x');
    cursor_move(9, 9);
    cursor_hide();
    report_run_at_exit();
}

}  // namespace

TEST(LoadArgumentFileDeathTest, FailuresShowTheProgramsMessagesAndEnd) {
    // In this style the child starts the test program anew and runs this test from its beginning,
    // so it makes its own TempFile under another random folder. That is why the patterns leave the
    // folder open with [^ ]*.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFile file(kMenus);
    std::string missing = file.path + ".none @X";
    std::string dir = file.path.substr(0, file.path.rfind('/'));
    // The inner parentheses keep the comma from splitting the macro's arguments. The message
    // repeats the whole argument, label included, and the exit status is 0 despite the failure.
    // The far cell turning from 4F to 1E shows that the given colour reached the whole screen, not
    // just the text.
    EXPECT_EXIT((start_run(), load_argument_file(missing.c_str(), velk::kArgfileMessages, 0x1E)),
                testing::ExitedWithCode(0),
                "console\\[VELK Can't Open [^ ]*args.txt.none @X \\|Check File or Path Name !\\|\\] attr\\[1E\\] "
                "cursor\\[[0-9]+,[0-9]+,shown\\]");
    EXPECT_EXIT((start_run(), load_argument_file(missing.c_str(), torquine::kArgfileMessages, 0x1E)),
                testing::ExitedWithCode(0), "console\\[TORQUINE Can't Open [^ ]* @X \\|Check File or Path Name !\\|\\]");
    // Linux lets a directory be opened for reading and fails at the first read, so this case needs
    // the read error to count as a file that cannot be opened.
    EXPECT_EXIT((start_run(), load_argument_file(dir.c_str(), velk::kArgfileMessages, 0x07)), testing::ExitedWithCode(0),
                "console\\[VELK Can't Open [^ ]* \\|Check File or Path Name !\\|\\] attr\\[07\\]")
        << "a directory is no readable file";
    // The label follows the name without a blank, so the split must happen at the @ itself. The
    // file exists, which leaves the label as the one thing that is missing.
    std::string wrong_label = file.path + "@Office";
    EXPECT_EXIT((start_run(), load_argument_file(wrong_label.c_str(), velk::kArgfileMessages, 0x1E)),
                testing::ExitedWithCode(0), "console\\[VELK Can Not Find label > @Office \\|\\] attr\\[1E\\]");
    EXPECT_EXIT((start_run(), load_argument_file(wrong_label.c_str(), torquine::kArgfileMessages, 0x1E)),
                testing::ExitedWithCode(0), "console\\[TORQUINE can not find label > @Office \\|\\]");
}

TEST(LoadArgumentFileDeathTest, EndInsideASkippedLabelLineEndsSilentlyWithStatus1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty line is skipped, then the file ends within the label line that is being passed
    // over, which argfile_read reports as kEndInLabelSkip.
    TempFile file("\n@MAIN");
    // The expected values are those start_run left behind: no message, no recolouring and no
    // cursor change before the exit.
    EXPECT_EXIT((start_run(), load_argument_file(file.path.c_str(), velk::kArgfileMessages, 0x1E)), testing::ExitedWithCode(1),
                "console\\[\\] attr\\[4F\\] cursor\\[9,9,hidden\\]");
}
