// garnovel run whole on the virtual PC: every option against a fixture of
// two drives (files, a directory, a read-only file, dated files, sparse big
// files, a volume label, free space per drive), a virtual clock and a DOS
// version, with errorlevels and the variables handed back read from the
// report. Each run gets exactly the environment the case gives, so the
// environment answers are known in advance.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace {

using Json = nlohmann::json;
using Env = std::vector<std::string>;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Drive C: and D: as two directories, C: holding DOS\FORMAT.COM,
// AUTOEXEC.BAT, a read-only file, two files written on 1 and 2 May 1994 and
// files whose sizes straddle the room on the drive (one above 4 GiB).
struct Fixture {
    std::string root, c, d;
    std::string autoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\n";

    Fixture() {
        char name[] = "/tmp/garnovel-XXXXXX";
        root = mkdtemp(name);
        c = root + "/c";
        d = root + "/d";
        mkdir(c.c_str(), 0755);
        mkdir(d.c_str(), 0755);
        mkdir((c + "/DOS").c_str(), 0755);
        write(c + "/DOS/FORMAT.COM", "MZ");
        write(c + "/AUTOEXEC.BAT", autoexec);
        write(c + "/CONFIG.SYS", "FILES=30\r\n");
        write(c + "/RO.TXT", "keep");
        chmod((c + "/RO.TXT").c_str(), 0444);
        write(c + "/A.TXT", "a");
        write(c + "/B.TXT", "b");
        stamp(c + "/A.TXT", 1994, 5, 1);
        stamp(c + "/B.TXT", 1994, 5, 2);
        sized(c + "/BIG.DAT", 99600);
        sized(c + "/SMALL.DAT", 99400);
        sized(c + "/HUGE.DAT", 5ull << 30);
        write(d + "/NOTE.TXT", "d");
        // 40 minutes apart across the end of summer time in New York:
        // 01:30 EDT, then 01:10 EST on 1 November 2026.
        write(c + "/EARLY.TXT", "e");
        write(c + "/LATE.TXT", "l");
        stamp_at(c + "/EARLY.TXT", 1793511000);
        stamp_at(c + "/LATE.TXT", 1793513400);
        // One two-second step apart by a second, then the next step.
        write(c + "/STEP1.TXT", "1");
        write(c + "/STEP2.TXT", "2");
        write(c + "/STEP3.TXT", "3");
        stamp_at(c + "/STEP1.TXT", 1000000000);
        stamp_at(c + "/STEP2.TXT", 1000000001);
        stamp_at(c + "/STEP3.TXT", 1000000002);
    }
    ~Fixture() { std::system(("chmod -R u+w '" + root + "'; rm -rf '" + root + "'").c_str()); }

    static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static void sized(const std::string& path, unsigned long long size) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (ftruncate(fd, static_cast<off_t>(size)) != 0) std::perror("ftruncate");
            close(fd);
        }
    }
    static void stamp_at(const std::string& path, time_t when) {
        timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    static void stamp(const std::string& path, int year, int month, int day) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        time_t when = mktime(&tm);
        timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    // The environment every run starts from: the machine, the drives
    // (working in C:\DOS), the label WORK on C:, free space per drive.
    Env base() const {
        return {"BATKIT_MACHINE=virtual",
                "BATKIT_DRIVES=C=" + c + ";D=" + d,
                "BATKIT_CWD=" + c + "/DOS",
                "BATKIT_CLOCK=2026-12-16T10:00:00",
                "BATKIT_LABELS=C=WORK",
                "BATKIT_FREE=C=100000;D=6000000000"};
    }
};

struct GarnovelRun {
    int status = -1;
    Json report;
    Json set() const { return report.contains("env") ? report["env"]["set"] : Json::object(); }
};

// Runs garnovel with exactly base + extra as its environment (a later
// NAME= replaces an earlier one); with_envfile adds a hand-off file.
GarnovelRun run_garnovel(const Fixture& f, const std::vector<std::string>& args, const Env& extra = {},
                 bool with_envfile = true) {
    std::string report = f.root + "/report.json", envfile = f.root + "/env.sh";
    std::remove(report.c_str());
    Env env = f.base();
    env.push_back("BATKIT_REPORT=" + report);
    if (with_envfile) env.push_back("BATKIT_ENVFILE=" + envfile);
    for (const std::string& e : extra) {
        std::string name = e.substr(0, e.find('=') + 1);
        std::erase_if(env, [&](const std::string& have) { return have.starts_with(name); });
        env.push_back(e);
    }
    GarnovelRun run;
    pid_t pid = fork();
    if (pid == 0) {
        std::string path = std::string(BATKIT_BIN_DIR) + "/garnovel";
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::string text = read_file(report);
    if (!text.empty()) run.report = Json::parse(text, nullptr, false);
    return run;
}

std::string line_of(const std::vector<std::string>& args, const Env& env) {
    std::string line = "garnovel";
    for (const std::string& a : args) line += " " + a;
    for (const std::string& e : env) line += "  [" + e + "]";
    return line;
}

struct Case {
    std::vector<std::string> args;
    Env env;
    int status;
};

void check_cases(const Fixture& f, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        GarnovelRun run = run_garnovel(f, c.args, c.env);
        EXPECT_EQ(run.status, c.status) << line_of(c.args, c.env);
        EXPECT_TRUE(run.set().empty()) << line_of(c.args, c.env) << " set " << run.set().dump();
    }
}

TEST(GarnovelProgram, DateAndTime) {
    Fixture f;
    std::string eve = "BATKIT_CLOCK=1999-12-31T00:10:00";   // a Friday, just after midnight
    std::string noon = "BATKIT_CLOCK=2000-01-01T12:10:00";  // a Saturday
    std::string after = "BATKIT_CLOCK=2013-06-15T13:10:59";
    check_cases(f, {
        {{"/day"}, {eve}, 31}, {{"/wkd"}, {eve}, 5}, {{"/mo"}, {eve}, 12}, {{"/yr"}, {eve}, 99},
        {{"/hr"}, {eve}, 24}, {{"/min"}, {eve}, 10},
        {{"/yr"}, {noon}, 0}, {{"/wkd"}, {noon}, 6}, {{"/hr"}, {noon}, 12}, {{"/DAY"}, {noon}, 1},
        {{"/yr"}, {after}, 13}, {{"/hr"}, {after}, 13}, {{"/mo"}, {after}, 6}, {{"/min"}, {after}, 10},
        {{"/hr"}, {"BATKIT_CLOCK=2026-12-16T23:59:59"}, 23},
    });
}

TEST(GarnovelProgram, MachineState) {
    Fixture f;
    check_cases(f, {
        {{"/dos"}, {}, 62}, {{"/dos"}, {"BATKIT_DOSVER=3.10"}, 31}, {{"/dos"}, {"BATKIT_DOSVER=3.30"}, 33},
        {{"/dos"}, {"BATKIT_DOSVER=5.0"}, 50},
        {{"/drv"}, {}, 3}, {{"/drv"}, {"BATKIT_CWD=" + f.d}, 4},
        {{"/rod"}, {}, 3}, {{"/rod"}, {"BATKIT_MOUSE=none"}, 0},
        {{"/dsp"}, {}, 8}, {{"/dsp"}, {"BATKIT_VIDEO=mono"}, 7},
        {{"/vmd"}, {}, 3}, {{"/vmd"}, {"BATKIT_VIDEO=mono"}, 7}, {{"/vmd"}, {"BATKIT_VIDEO=mode:1"}, 1},
        {{"/vpg"}, {}, 0}, {{"/vpg"}, {"BATKIT_VIDEO=mode:3,page:2"}, 2},
        {{"/col"}, {}, 80}, {{"/col"}, {"BATKIT_VIDEO=mode:1"}, 40},
        {{"/row"}, {}, 25},
        {{"/brk"}, {}, 0}, {{"/brk"}, {"BATKIT_BREAK=on"}, 1},
        {{"/ver"}, {}, 0}, {{"/ver"}, {"BATKIT_VERIFY=on"}, 1},
        {{"/scrl"}, {}, 0}, {{"/scrl"}, {"BATKIT_LOCKS=scroll"}, 1}, {{"/scrl"}, {"BATKIT_LOCKS=caps,num"}, 0},
        {{"/nmbl"}, {"BATKIT_LOCKS=num"}, 1}, {{"/nmbl"}, {"BATKIT_LOCKS=caps"}, 0},
        {{"/cpsl"}, {"BATKIT_LOCKS=caps"}, 1}, {{"/cpsl"}, {}, 0},
    });
}

TEST(GarnovelProgram, DrivesDirectoriesAndFiles) {
    Fixture f;
    check_cases(f, {
        {{"/rtd"}, {}, 0}, {{"/rtd"}, {"BATKIT_CWD=" + f.c}, 1}, {{"/rtd"}, {"BATKIT_CWD=" + f.d}, 1},
        {{"/drx", "c"}, {}, 1}, {{"/drx", "C:"}, {}, 1}, {{"/drx", "3"}, {}, 1}, {{"/drx", "d"}, {}, 1},
        {{"/drx", "1x"}, {}, 0}, {{"/drx", "q"}, {}, 0}, {{"/drx", "0"}, {}, 0}, {{"/drx", "#"}, {}, 0},
        {{"/drx", "259"}, {}, 0},
        {{"/ddx", "C:\\DOS"}, {}, 1}, {{"/ddx", "c:\\dos"}, {}, 1}, {{"/ddx", "\\NOPE"}, {}, 0},
        {{"/ddx", ".."}, {}, 1}, {{"/ddx", f.c + "/DOS"}, {}, 1}, {{"/ddx", "C:\\AUTOEXEC.BAT"}, {}, 0},
        {{"/dfx", "C:\\DOS\\*.COM"}, {}, 1}, {{"/dfx", "*.COM"}, {}, 1}, {{"/dfx", "*.BAT"}, {}, 0},
        {{"/dfx", "C:\\*.BAT"}, {}, 1}, {{"/dfx", "C:\\*.*"}, {}, 1}, {{"/dfx", "D:*.*"}, {}, 1},
        {{"/dfx", "C:\\autoexec.bat"}, {}, 1}, {{"/dfx", "C:\\AUTOEXEC.*"}, {}, 1},
        {{"/dfx", "C:\\AUTOEXEC.BA"}, {}, 0}, {{"/dfx", "C:\\AUTO"}, {}, 0}, {{"/dfx", "C:\\AUTOEXEC"}, {}, 0},
        // No more than DOS finds: a wildcard stays in its part of the name.
        {{"/dfx", "C:\\AUTO*"}, {}, 0}, {{"/dfx", "D:\\*"}, {}, 0}, {{"/dfx", "C:\\AUTO*.*"}, {}, 1},
        {{"/dfx", "C:\\*"}, {}, 1},  // the search takes volume labels too, and C: has WORK
        {{"/dfx", "C:\\A?TXT"}, {}, 0}, {{"/dfx", "C:\\?.TXT"}, {}, 1}, {{"/dfx", "C:\\[A].TXT"}, {}, 0},
        {{"/dfx", "C:\\DOS"}, {}, 0},  // a directory is no file
        {{"/dfx", f.c + "/*.TXT"}, {}, 1}, {{"/dfx", f.c + "/*.xyz"}, {}, 0}, {{"/dfx", "Q:\\*.*"}, {}, 0},
        {{"/tfr", "C:\\RO.TXT"}, {}, 2}, {{"/tfr", "C:\\A.TXT"}, {}, 1}, {{"/tfr", "C:\\NONE.TXT"}, {}, 0},
        {{"/tfa", "C:\\A.TXT"}, {}, 2}, {{"/tfa", "C:\\NONE.TXT"}, {}, 0},
        {{"/idv", "c", "WORK"}, {}, 1}, {{"/idv", "C:", "work"}, {}, 1}, {{"/idv", "3", "W*"}, {}, 1},
        {{"/idv", "c", "PLAY"}, {}, 0}, {{"/idv", "d", "WORK"}, {}, 0}, {{"/idv", "0", "WORK"}, {}, 0},
        {{"/idv", "c", "AUTOEXEC.BAT"}, {}, 0},  // a file that matches is no label
        {{"/fdc", "C:\\A.TXT", "C:\\B.TXT"}, {}, 1}, {{"/fdc", "C:\\B.TXT", "C:\\A.TXT"}, {}, 2},
        {{"/fdc", "C:\\A.TXT", "C:\\A.TXT"}, {}, 3}, {{"/fdc", "C:\\A.TXT", "C:\\NONE"}, {}, 0},
        {{"/fdc", "C:\\NONE", "C:\\A.TXT"}, {}, 0},
        {{"/fdc", "C:\\EARLY.TXT", "C:\\LATE.TXT"}, {"TZ=America/New_York"}, 1},
        {{"/fdc", "C:\\LATE.TXT", "C:\\EARLY.TXT"}, {"TZ=America/New_York"}, 2},
        {{"/fdc", "C:\\STEP1.TXT", "C:\\STEP2.TXT"}, {}, 3}, {{"/fdc", "C:\\STEP2.TXT", "C:\\STEP3.TXT"}, {}, 1},
        {{"/room", "c", "C:\\BIG.DAT"}, {}, 0}, {{"/room", "c", "C:\\SMALL.DAT"}, {}, 1},
        {{"/room", "d", "C:\\HUGE.DAT"}, {}, 1}, {{"/room", "c", "C:\\HUGE.DAT"}, {}, 0},
        {{"/room", "q", "C:\\SMALL.DAT"}, {}, 0}, {{"/room", "c", "C:\\NONE"}, {}, 0},
        {{"/room", "#", "C:\\SMALL.DAT"}, {}, 0},
    });
}

TEST(GarnovelProgram, DirAndInfoReachTheShell) {
    Fixture f;
    struct SetCase {
        std::vector<std::string> args;
        Env env;
        int status;
        const char* name;   // nullptr: nothing set
        std::string value;
    } cases[] = {
        {{"/pth"}, {}, 1, "DIR", "C:\\DOS"},
        {{"/pth"}, {"BATKIT_CWD=" + f.d}, 1, "DIR", "D:\\"},
        {{"/fdb", "c"}, {}, 1, "INFO", "100000"},
        {{"/fdb", "D:"}, {}, 1, "INFO", "6000000000"},  // above 4 GiB, written in full
        {{"/fdb", "q"}, {}, 0, nullptr, ""},
        {{"/fdb", "0"}, {}, 0, nullptr, ""},
        {{"/fsiz", "C:\\HUGE.DAT"}, {}, 1, "INFO", "5368709120"},
        {{"/fsiz", "C:\\*.BAT"}, {}, 1, "INFO", std::to_string(f.autoexec.size())},
        {{"/fsiz", f.c + "/config.sys"}, {}, 1, "INFO", "10"},
        {{"/fsiz", "C:\\NONE.BAT"}, {}, 0, nullptr, ""},
        {{"/fsiz", "C:\\DOS"}, {}, 0, nullptr, ""},
        // No room: the block holds the environment and little more.
        {{"/pth"}, {"BATKIT_ENVSIZE=256"}, 0, nullptr, ""},
    };
    for (const SetCase& c : cases) {
        GarnovelRun run = run_garnovel(f, c.args, c.env);
        std::string line = line_of(c.args, c.env);
        EXPECT_EQ(run.status, c.status) << line;
        if (c.name == nullptr) {
            EXPECT_TRUE(run.set().empty()) << line << " set " << run.set().dump();
            continue;
        }
        EXPECT_EQ(run.set().size(), 1u) << line << " set " << run.set().dump();
        EXPECT_EQ(run.set().value(c.name, "(unset)"), c.value) << line;
    }
    // Without a hand-off file there is no parent environment: nothing is
    // written, the status says so, and the value goes to standard output.
    GarnovelRun alone = run_garnovel(f, {"/pth"}, {}, false);
    EXPECT_EQ(alone.status, 0);
    EXPECT_TRUE(alone.set().empty());
    EXPECT_EQ(alone.report["stdout"], "C:\\DOS\n");
    GarnovelRun size = run_garnovel(f, {"/fsiz", "C:\\HUGE.DAT"}, {}, false);
    EXPECT_EQ(size.status, 0);
    EXPECT_EQ(size.report["stdout"], "5368709120\n");
    // With a hand-off file standard output stays empty.
    EXPECT_EQ(run_garnovel(f, {"/pth"}).report["stdout"], "");
}

// Bytes the strings take in the environment a run gets, as the program
// counts its own copy: without the hand-off variable, which is the kit's
// plumbing and never the user's environment.
int bytes_used(const Env& env) {
    int used = 0;
    for (const std::string& e : env)
        if (!e.starts_with("BATKIT_ENVFILE=")) used += static_cast<int>(e.size()) + 1;
    return used;
}

TEST(GarnovelProgram, EnvironmentQuestions) {
    Fixture f;
    Env shell = {"COMSPEC=C:\\COMMAND.COM", "MYPATH=C:\\OTHER", "PATH=C:\\DOS;C:\\UTIL"};
    check_cases(f, {
        {{"/nenv", "dos"}, shell, 1}, {{"/nenv", "comspec"}, shell, 1}, {{"/nenv", "c=c:\\com"}, shell, 1},
        {{"/nenv", "nowhere"}, shell, 0},
        {{"/nenv", "envfile"}, shell, 0}, {{"/nenv", "env.sh"}, shell, 0},  // the hand-off is not in it
        {{"/npth", "util"}, shell, 1}, {{"/npth", "path"}, shell, 1}, {{"/npth", "c:\\dos;"}, shell, 1},
        {{"/npth", "other"}, shell, 0},  // MYPATH is not the path
        {{"/npth", "dos"}, {"COMSPEC=C:\\COMMAND.COM"}, 0},  // no PATH at all
        {{"/esiz"}, {"BATKIT_ENVSIZE=1024"}, 64},
        {{"/esiz"}, {"BATKIT_ENVSIZE=1000"}, 63},  // rounded up to 1008
        {{"/esiz"}, {"BATKIT_ENVSIZE=4096"}, 0},   // 256 paragraphs wrap
        {{"/esiz"}, {}, 0},                        // 32768 bytes by default
    });
    // /fenv: (block - bytes in use) / 16, with the run's environment known.
    Env env = f.base();
    env.push_back("BATKIT_REPORT=" + f.root + "/report.json");
    env.push_back("BATKIT_ENVFILE=" + f.root + "/env.sh");
    for (int size : {1024, 2048}) {
        Env sized = env;
        sized.push_back("BATKIT_ENVSIZE=" + std::to_string(size));
        int expected = ((size - bytes_used(sized)) / 16) & 0xFF;
        EXPECT_EQ(run_garnovel(f, {"/fenv"}, {"BATKIT_ENVSIZE=" + std::to_string(size)}).status, expected) << size;
    }
    // An environment fuller than the block: a negative count, low 8 bits.
    Env crowded = env;
    crowded.push_back("BATKIT_ENVSIZE=16");
    int over = 16 - bytes_used(crowded);
    int expected = (over >= 0 ? over / 16 : -((-over + 15) / 16)) & 0xFF;
    EXPECT_EQ(run_garnovel(f, {"/fenv"}, {"BATKIT_ENVSIZE=16"}).status, expected);
    // No parent environment: both sizes answer 0.
    EXPECT_EQ(run_garnovel(f, {"/esiz"}, {}, false).status, 0);
    EXPECT_EQ(run_garnovel(f, {"/fenv"}, {}, false).status, 0);
}

// A screen that shows where anything was written: every cell 'x' in 0x1E,
// cursor at row 7, column 9, visible.
std::vector<uint8_t> marked_screen() {
    std::vector<uint8_t> screen = screen_filled('x', 0x1E);
    const uint8_t trailer[] = {'B', 'K', 'S', 0x01, 7, 9, 6, 7, 3, 1, 0, 0};
    screen.insert(screen.end(), std::begin(trailer), std::end(trailer));
    return screen;
}

TEST(GarnovelProgram, NoAnswerTouchesTheScreen) {
    Fixture f;
    std::string screen_path = f.root + "/screen";
    std::vector<uint8_t> screen = marked_screen();
    std::string expected_chars(160, ' '), expected_attrs;
    for (int col = 0; col < 80; ++col) {
        expected_chars.replace(static_cast<std::size_t>(col) * 2, 2, "78");
        expected_attrs += "1e";
    }
    for (const auto& option : {"/day", "/wkd", "/mo", "/yr", "/hr", "/min", "/dos", "/drv", "/rod", "/dsp", "/vmd",
                               "/vpg", "/col", "/row", "/brk", "/ver", "/scrl", "/nmbl", "/cpsl", "/rtd", "/pth",
                               "/esiz", "/fenv", "/drx c", "/ddx C:\\DOS", "/dfx C:\\A.TXT", "/tfr C:\\A.TXT",
                               "/tfa C:\\A.TXT", "/fdb c", "/nenv X", "/npth X", "/fsiz C:\\A.TXT",
                               "/idv c WORK", "/fdc C:\\A.TXT C:\\B.TXT", "/room c C:\\A.TXT"}) {
        std::vector<std::string> args;
        std::istringstream words(option);
        for (std::string word; words >> word;) args.push_back(word);
        Fixture::write(screen_path, std::string(screen.begin(), screen.end()));
        struct stat before{}, after{};
        ASSERT_EQ(stat(screen_path.c_str(), &before), 0);
        GarnovelRun run = run_garnovel(f, args, {"BATKIT_SCREEN=" + screen_path});
        ASSERT_TRUE(run.report.is_object()) << option;
        // Nothing to save: the file is not written again (a save replaces it).
        ASSERT_EQ(stat(screen_path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << option << " rewrote an unchanged screen file";
        bool same = true;
        for (int row = 0; row < 25; ++row)
            same = same && run.report["chars"][row] == expected_chars && run.report["attrs"][row] == expected_attrs;
        EXPECT_TRUE(same) << option << " changed the screen";
        EXPECT_EQ(run.report["cursor"]["row"], 7) << option;
        EXPECT_EQ(run.report["cursor"]["col"], 9) << option;
        EXPECT_EQ(run.report["cursor"]["visible"], true) << option;
        EXPECT_EQ(run.report["console"], "") << option;
    }
}

TEST(GarnovelProgram, UsagePage) {
    Fixture f;
    std::string screen_path = f.root + "/screen";
    std::vector<uint8_t> screen = marked_screen();
    struct UsageCase {
        std::vector<std::string> args;
    } cases[] = {{{}}, {{"/day", "x"}}, {{"/esiz", "1"}}, {{"/room", "c"}}, {{"/nope"}}, {{"/idv", "c", "W", "x"}}};
    for (const UsageCase& c : cases) {
        Fixture::write(screen_path, std::string(screen.begin(), screen.end()));
        struct stat before{}, after{};
        ASSERT_EQ(stat(screen_path.c_str(), &before), 0);
        GarnovelRun run = run_garnovel(f, c.args, {"BATKIT_SCREEN=" + screen_path, "BATKIT_KEYS=<snap><Esc>"});
        std::string line = line_of(c.args, {});
        ASSERT_TRUE(run.report.is_object()) << line;
        ASSERT_EQ(stat(screen_path.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << line << ": the changed screen was not saved";
        EXPECT_EQ(run.status, 0) << line;
        const Json& page = run.report["snaps"][0];
        EXPECT_EQ(page["cursor"]["visible"], false) << line;
        EXPECT_EQ(report_row(page, 0).substr(0, 9), "╔══") << line;
        EXPECT_NE(report_row(page, 1).find("GARNOVEL Ver 1.2"), std::string::npos) << line;
        EXPECT_NE(report_row(page, 3).find("»»» A Batch File Information Utility «««"), std::string::npos) << line;
        EXPECT_NE(report_row(page, 5).find("GARNOVEL USE:"), std::string::npos) << line;
        EXPECT_EQ(report_row(page, 10).substr(0, 28), "/day  - Day of the month.   ") << line;
        EXPECT_EQ(report_row(page, 20).substr(0, 29), "/fdc - File date comparison. ") << line;
        EXPECT_NE(report_row(page, 21).find("GARNOVEL Returns Errorlevel Codes for all Options."), std::string::npos);
        // Cleared to blanks in 0x07: no cell keeps 0x1E, and the rows below the prompt are blank.
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col)
                if (report_attr(page, row, col) != 0x07) ADD_FAILURE() << line << " attribute at " << row << "," << col;
        EXPECT_EQ(report_row(page, 24), std::string(80, ' ')) << line;
        EXPECT_EQ(run.report["cursor"]["visible"], true) << line;
    }
}

TEST(GarnovelProgram, UsagePageClearingFollowsTheVideoMode) {
    Fixture f;
    // Monochrome text: the monochrome memory is cleared to blanks in 0x07.
    GarnovelRun mono = run_garnovel(f, {}, {"BATKIT_VIDEO=mono", "BATKIT_KEYS=x"});
    EXPECT_EQ(mono.status, 0);
    EXPECT_EQ(mono.report["mode"], 7);
    EXPECT_EQ(report_attr(mono.report, 24, 79), 0x07);
    EXPECT_EQ(report_row(mono.report, 0).substr(0, 9), "╔══");
    // A graphics mode of the CGA: its memory is zeroed, not filled with blanks.
    GarnovelRun cga = run_garnovel(f, {}, {"BATKIT_VIDEO=mode:4", "BATKIT_KEYS=x"});
    EXPECT_EQ(cga.status, 0);
    EXPECT_EQ(report_char(cga.report, 24, 79), 0);
    EXPECT_EQ(report_attr(cga.report, 24, 79), 0);
}

}  // namespace
