// Screen state files and where the terminal keeps them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/automation/screen_file.h"
#include "platform/terminal/screen_path.h"
#include "platform/terminal/tty.h"
#include "support/test_machine.h"

namespace {

// Makes a fresh directory for one test and returns its path, or an empty string when mkdtemp
// fails. mkdtemp writes the chosen name over the X's, so it gets the string's own writable buffer.
// Each caller removes the directory itself.
std::string temp_dir() {
    std::string pattern = ::testing::TempDir() + "batkit-screen-XXXXXX";
    char* made = mkdtemp(pattern.data());
    return made ? made : "";
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST(ScreenFile, RoundTripKeepsCellsCursorModeAndBlink) {
    std::string dir = temp_dir();
    std::string path = dir + "/screen";
    ScreenState state;
    // The cast keeps the low eight bits: cell 37 is 259, stored as 3. Since 7 is odd, any 256
    // cells in a row hold every byte value once, so a byte treated specially on the way to disk or
    // back would show.
    for (int i = 0; i < 4000; ++i) state.cells[i] = static_cast<uint8_t>(i * 7);
    state.row = 24, state.col = 79, state.start = 0x20, state.end = 0x0C, state.mode = 7, state.blink = false;
    ASSERT_TRUE(screen_file_save(path, state));
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "readable by the owner only";

    ScreenState loaded;
    ASSERT_EQ(screen_file_load(path, &loaded), ScreenLoad::kLoaded);
    // The length is given because cell 0 is a zero byte, and a string built without a length would
    // end there and compare nothing.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(loaded.cells), 4000), std::string(reinterpret_cast<char*>(state.cells), 4000));
    EXPECT_EQ(loaded.row, 24);
    EXPECT_EQ(loaded.col, 79);
    EXPECT_EQ(loaded.start, 0x20);
    EXPECT_EQ(loaded.end, 0x0C);
    EXPECT_EQ(loaded.mode, 7);
    EXPECT_FALSE(loaded.blink);
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

TEST(ScreenFile, BareScreensAndBrokenFiles) {
    std::string dir = temp_dir();
    ScreenState state;
    // Exactly 4000 bytes is a full cell area with nothing after it. Such a file loads, and the
    // cursor, mode and blink then read as the values checked below.
    write_bytes(dir + "/bare", std::string(4000, 'x'));
    ASSERT_EQ(screen_file_load(dir + "/bare", &state), ScreenLoad::kLoaded);
    EXPECT_EQ(state.row, 0);
    EXPECT_EQ(state.mode, 3);
    EXPECT_TRUE(state.blink);
    EXPECT_EQ(state.start & 0x20, 0) << "visible cursor";

    // One byte less than the cell area is refused rather than padded.
    write_bytes(dir + "/short", std::string(3999, 'x'));
    EXPECT_EQ(screen_file_load(dir + "/short", &state), ScreenLoad::kInvalid);
    // 4012 bytes: the full cells, then 12 more that begin with the wrong tag. The load must refuse
    // the whole file, not fall back to reading it as a bare screen.
    write_bytes(dir + "/magic", std::string(4000, 'x') + "XKS\x01" + std::string(8, '\0'));
    EXPECT_EQ(screen_file_load(dir + "/magic", &state), ScreenLoad::kInvalid);
    EXPECT_EQ(screen_file_load(dir + "/missing", &state), ScreenLoad::kMissing);
    for (const char* name : {"/bare", "/short", "/magic"}) std::remove((dir + name).c_str());
    rmdir(dir.c_str());
}

TEST(ScreenFile, OnlyARegularFileIsRead) {
    // A FIFO would block the open or the read, a link may lead to a
    // terminal; neither is touched.
    std::string dir = temp_dir();
    // A valid bare screen, so the link to it can only be refused for being a link, not for what it
    // holds.
    write_bytes(dir + "/real", std::string(4000, 'x'));
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink((dir + "/real").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("/dev/tty", (dir + "/tty").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/dir").c_str(), 0700), 0);
    ScreenState state;
    for (const char* path : {"/fifo", "/link", "/tty", "/dir"})
        EXPECT_EQ(screen_file_load(dir + path, &state), ScreenLoad::kNotRegular) << path;
    // A device named directly, with no link in between.
    EXPECT_EQ(screen_file_load("/dev/null", &state), ScreenLoad::kNotRegular);
    for (const char* name : {"/real", "/fifo", "/link", "/tty"}) std::remove((dir + name).c_str());
    rmdir((dir + "/dir").c_str());
    rmdir(dir.c_str());
}

TEST(ScreenFile, ARunGoesOnWithoutAScreenThatIsNoRegularFile) {
    std::string dir = temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ProgramOptions options;
    options.env = {"BATKIT_SCREEN=" + fifo};
    // The run must still end with status 0: the refused screen is reported on stderr and is no
    // reason to fail.
    ProgramRun run = run_program("fenk", {"+31"}, options);
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("it is not a regular file"), std::string::npos) << run.stderr_text;
    struct stat st{};
    // lstat looks at the name itself, so a link or a regular file put in the FIFO's place would
    // fail the check below.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "nothing is saved over it";
    std::remove(fifo.c_str());
    rmdir(dir.c_str());
}

// Builds a screen that can be told apart by one byte. The remainder keeps the row within 0 to 24:
// 'a' is 97, which gives row 22.
ScreenState screen_of(uint8_t fill) {
    ScreenState state;
    std::memset(state.cells, fill, sizeof state.cells);
    state.row = fill % 25;
    return state;
}

// Loads the file and returns its first cell, enough to tell which screen_of() screen it holds. The
// check is an EXPECT because gtest's ASSERT macros return without a value and so need a void
// function.
uint8_t loaded_fill(const std::string& path) {
    ScreenState loaded;
    EXPECT_EQ(screen_file_load(path, &loaded), ScreenLoad::kLoaded);
    return loaded.cells[0];
}

// Identifies the file behind a name, without following a link. 0 stands for no file, so two
// missing names give the same number.
ino_t inode_of(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Names that begin with a dot are skipped, which covers the directory's own "." and ".." entries
// but also hides any other dot file from the checks.
std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* listing = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(listing))
            if (entry->d_name[0] != '.') names.insert(entry->d_name);
        closedir(listing);
    }
    return names;
}

// The names are collected before the first unlink, so the directory does not change while it is
// being read. unlink does not remove subdirectories; a test that makes one has to remove it first.
void remove_all(const std::string& dir) {
    for (const std::string& name : names_in(dir)) unlink((dir + "/" + name).c_str());
    rmdir(dir.c_str());
}

TEST(ScreenFilePrivate, SavesTakeTurnsBetweenTwoFilesAndTheScreenIsAlwaysWhole) {
    std::string dir = temp_dir();
    std::string path = dir + "/pts-1.s1", scratch = path + ".next";
    ASSERT_TRUE(screen_file_save_private(path, screen_of('a')));
    ASSERT_TRUE(screen_file_save_private(path, screen_of('b')));
    // The set has two members only if the names lead to different files. Were one of them missing,
    // or both links to one file, the test below would still tell: 0 or a shared number changes the
    // set.
    std::set<ino_t> files = {inode_of(path), inode_of(scratch)};
    EXPECT_EQ(files.size(), 2u);
    for (uint8_t fill : {'c', 'd', 'e'}) {
        ASSERT_TRUE(screen_file_save_private(path, screen_of(fill)));
        EXPECT_EQ(loaded_fill(path), fill);
        EXPECT_EQ(loaded_fill(scratch), fill - 1) << "the scratch file holds the screen before";
        // Sets are compared because the two files may trade names with each save; only the pair
        // has to stay the same.
        EXPECT_EQ((std::set<ino_t>{inode_of(path), inode_of(scratch)}), files) << "no file made or removed";
    }
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"pts-1.s1", "pts-1.s1.next"})) << "nothing left behind";
    struct stat st{};
    ASSERT_EQ(stat(scratch.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    remove_all(dir);
}

TEST(ScreenFilePrivate, AFileStillBeingReadOrWrittenIsNeverWrittenInto) {
    std::string dir = temp_dir();
    std::string path = dir + "/pts-1.s1", scratch = path + ".next";
    ASSERT_TRUE(screen_file_save_private(path, screen_of('a')));
    ASSERT_TRUE(screen_file_save_private(path, screen_of('b')));
    // A run that loaded 'b' and still reads it holds it as a load does.
    int reader = open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    // A flock lock belongs to the open file, not to its name, so it stays with the file holding
    // 'b' whatever name that file has later.
    ASSERT_EQ(flock(reader, LOCK_SH), 0);
    ASSERT_TRUE(screen_file_save_private(path, screen_of('c')));  // 'b' becomes the scratch file
    ASSERT_TRUE(screen_file_save_private(path, screen_of('d')));  // and must stay 'b'
    EXPECT_EQ(loaded_fill(path), 'd');
    char first = 0;
    // Reads through the descriptor opened before the saves, so it sees the old file itself. Had
    // the save of 'd' reused that file, this byte would be 'd'.
    ASSERT_EQ(pread(reader, &first, 1, 0), 1);
    EXPECT_EQ(first, 'b');
    close(reader);

    // Another save holding the scratch file: this one makes a file of its own.
    int writer = open(scratch.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    ASSERT_TRUE(screen_file_save_private(path, screen_of('e')));
    EXPECT_EQ(loaded_fill(path), 'e') << "a load waits for the lock a moment, then reads all the same";
    close(writer);
    // The extra file made while the scratch file was locked must not remain under a third name.
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"pts-1.s1", "pts-1.s1.next"}));
    remove_all(dir);
}

TEST(ScreenFilePrivate, NoLinkIsFollowedAndNoOtherFileReplaced) {
    std::string dir = temp_dir();
    std::string path = dir + "/pts-1.s1", target = dir + "/target";
    write_bytes(target, "keep");
    ASSERT_EQ(symlink(target.c_str(), (path + ".next").c_str()), 0);
    ASSERT_TRUE(screen_file_save_private(path, screen_of('a')));
    EXPECT_EQ(loaded_fill(path), 'a');
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");

    // A FIFO there is not even opened (an open is what a FIFO or a device
    // would act on).
    std::string scratch = path + ".next";
    // unlink acts on the name and not on a link's target, so this clears whatever the first save
    // left there.
    ASSERT_EQ(unlink(scratch.c_str()), 0);
    ASSERT_EQ(mkfifo(scratch.c_str(), 0600), 0);
    // Non-blocking, so that the read below fails at once when no event is queued instead of
    // waiting for one.
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch has to be in place before the save, as inotify reports only what happens after it
    // is added.
    ASSERT_GE(inotify_add_watch(watch, scratch.c_str(), IN_OPEN), 0);
    ASSERT_TRUE(screen_file_save_private(path, screen_of('c')));
    EXPECT_EQ(loaded_fill(path), 'c');
    char event[256];
    EXPECT_LT(read(watch, event, sizeof event), 0) << "the FIFO was opened";
    close(watch);

    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    std::string problem;
    EXPECT_FALSE(screen_file_save_private(path, screen_of('b'), &problem));
    EXPECT_EQ(problem, "it is a directory");
    // The directory goes first, since remove_all() only unlinks and could not empty the parent.
    rmdir(path.c_str());
    remove_all(dir);
}

TEST(ScreenPath, KeyNamesTheTerminalAndSession) {
    EXPECT_EQ(screen_path_key("/dev/pts/3", 1234), "pts-3.s1234");
    EXPECT_EQ(screen_path_key("/dev/tty1", 7), "tty1.s7");
    // After "/dev/" is dropped, "../x" remains; its two dots and the slash each turn into a dash,
    // giving "---x". The dot before the session number is added by the key itself.
    EXPECT_EQ(screen_path_key("/dev/../x", 1), "---x.s1") << "no path separators or dots survive";
}

TEST(ScreenPath, ThePseudoTerminalBehindDevTtyNamesTheFile) {
    // A run holds /dev/tty, whose own name tells nothing: the file is named
    // after the terminal behind it. A child in a session of its own makes
    // the pty its controlling terminal.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The slave side can be opened only after grantpt and unlockpt, so both come before the fork.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // ptsname returns a buffer that later calls may overwrite, hence the copy. The directory is
    // made before the fork so that both processes know its name.
    std::string name = ptsname(master), dir = temp_dir();
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    pid_t child = fork();
    if (child == 0) {
        // The new session has no controlling terminal, which lets the open below acquire one. It
        // also makes the child's pid its session number, which the parent relies on for the
        // expected key.
        setsid();
        int slave = open(name.c_str(), O_RDWR);  // the session's controlling terminal now
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        std::string problem, path = slave < 0 ? "" : screen_path_default(tty_open(), &problem);
        // _exit skips the exit handlers and stream buffers copied from the test process. A failed
        // open sends an empty path, which the parent's comparison rejects.
        _exit(write(answer[1], path.data(), path.size()) == static_cast<ssize_t>(path.size()) ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    // With the parent's copy of the write end closed, a child that dies without writing gives end
    // of file; otherwise the read would wait forever.
    close(answer[1]);
    char got[512] = {};
    ssize_t n = read(answer[0], got, sizeof got - 1);
    waitpid(child, nullptr, 0);
    close(answer[0]);
    close(master);
    EXPECT_EQ(std::string(got, n > 0 ? n : 0), dir + "/batkit/" + screen_path_key(name, child));
    rmdir((dir + "/batkit").c_str());
    rmdir(dir.c_str());
}

TEST(ScreenPath, FilesOfEndedSessionsAreRemoved) {
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);  // a session leader that is gone
    // The test's own session stands for one that is still alive.
    std::string dead = std::to_string(child), alive = std::to_string(getsid(0));
    std::string dir = temp_dir();
    const struct {
        std::string name;
        bool kept;
    } files[] = {
        {"pts-1.s" + dead, false}, {"pts-1.s" + dead + ".Ab12Cd", false},  // a save's leftover
        {"pts-2.s" + alive, true}, {"notes.txt", true}, {"pts-3.sx" + dead, true},
    };
    for (const auto& f : files) write_bytes(dir + "/" + f.name, "x");
    screen_path_remove_stale(dir);
    for (const auto& f : files) {
        struct stat st{};
        // One check serves both kinds: the file must exist exactly when its kept flag is set.
        EXPECT_EQ(stat((dir + "/" + f.name).c_str(), &st) == 0, f.kept) << f.name;
        std::remove((dir + "/" + f.name).c_str());
    }
    rmdir(dir.c_str());
}

TEST(ScreenPath, OnlyAPrivateDirectoryOfThisUserIsUsed) {
    std::string dir = temp_dir();
    std::string problem;
    EXPECT_TRUE(screen_path_private_dir(dir + "/fresh", &problem)) << problem;
    struct stat st{};
    ASSERT_EQ(stat((dir + "/fresh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(screen_path_private_dir(dir + "/fresh", &problem)) << "an existing private directory is fine";

    mkdir((dir + "/open").c_str(), 0700);
    // mkdir's mode is reduced by the umask, so 0777 there could end up as 0755. chmod sets the
    // bits exactly.
    chmod((dir + "/open").c_str(), 0777);
    EXPECT_FALSE(screen_path_private_dir(dir + "/open", &problem));
    // The link leads to the directory accepted above, so the refusal is due to the link alone.
    ASSERT_EQ(symlink((dir + "/fresh").c_str(), (dir + "/link").c_str()), 0);
    EXPECT_FALSE(screen_path_private_dir(dir + "/link", &problem)) << "a link may point anywhere";
    write_bytes(dir + "/file", "x");
    EXPECT_FALSE(screen_path_private_dir(dir + "/file", &problem));
    EXPECT_FALSE(problem.empty());

    for (const char* name : {"/link", "/file"}) unlink((dir + name).c_str());
    // The empty name stands for the temporary directory itself and comes last, because rmdir needs
    // it empty.
    for (const char* name : {"/fresh", "/open", ""}) rmdir((dir + name).c_str());
}

}  // namespace
