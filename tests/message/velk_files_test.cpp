// velk with outside input: argument files (good and bad), the environment
// page under a known environment, and typed text handed to bash and sh
// through batkit.sh.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace {

using Json = nlohmann::json;

// A private temporary directory, removed with its files.
struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/velk-files-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string write(const std::string& name, const std::string& content) const {
        std::string file = path + "/" + name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string window_text(const Json& holder) {
    std::string all;
    for (int row = 0; row < 25; ++row) all += report_row(holder, row) + "\n";
    return all;
}

ProgramOptions keys(std::string k) {
    ProgramOptions options;
    options.keys = std::move(k);
    options.screen = screen_filled(' ', 0x1E);
    return options;
}

TEST(VelkFiles, ArgumentFileWithLabels) {
    TempDir dir;
    std::string file = dir.write("msgs.txt",
                                 "@FIRST\r\n/ask\r\nFirst question?\r\n@SECOND\n+31\n14\n48\nPlease\n"
                                 "Wait\tfor it\n\nsecond line\n");
    ProgramRun first = run_program("velk", {file + "@first"}, keys("<snap>y"));
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(window_text(first.report["snaps"][0]).find("First question?"), std::string::npos);
    EXPECT_NE(window_text(first.report["snaps"][0]).find("(y/n)?"), std::string::npos);

    ProgramRun second = run_program("velk", {file + "@SECOND"}, keys("<snap>x"));
    EXPECT_EQ(second.status, 0);
    const Json& s = second.report["snaps"][0];
    EXPECT_EQ(report_attr(s, 0, 0), 48);
    EXPECT_EQ(report_row(s, 0).substr(0, 8), "Please P");
    EXPECT_NE(window_text(s).find("Waitfor it"), std::string::npos);  // the tab is dropped
    EXPECT_NE(window_text(s).find("second line"), std::string::npos);

    // No label: the first label line is passed over, the next "@" ends the list.
    ProgramRun plain = run_program("velk", {file}, keys("<snap>n"));
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(window_text(plain.report["snaps"][0]).find("First question?"), std::string::npos);
}

// Argument files are found the way DOS finds files: DOS paths through the
// drive map, names without regard to case.
TEST(VelkFiles, ArgumentFileByDosPath) {
    TempDir dir;
    mkdir((dir.path + "/menus").c_str(), 0700);
    dir.write("menus/m.txt", "@MAIN\nIn menus\n@A\nIn menus, A\n");
    dir.write("m.txt", "@A\nAt the root\n");
    std::string upper_dir = dir.path;  // "/tmp/velk-files-XXXXXX" as a DOS path, in capitals
    for (char& c : upper_dir) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string argument;
        const char* shown;
    } cases[] = {
        {"M:\\MENUS\\M.TXT@MAIN", "In menus"},
        {"m:\\menus\\m.txt@a", "In menus, A"},
        {"M:m.txt@A", "At the root"},
        {"M.TXT@a", "At the root"},  // the current directory: the root of M:
        {"C:" + upper_dir + "\\MENUS\\M.TXT@MAIN", "In menus"},
        {dir.path + "/MENUS/M.TXT@main", "In menus"},
    };
    for (const Case& c : cases) {
        ProgramOptions options = keys("<snap>x");
        options.env = {"BATKIT_DRIVES=M=" + dir.path, "BATKIT_CWD=" + dir.path};
        ProgramRun run = run_program("velk", {c.argument}, options);
        EXPECT_EQ(run.status, 0) << c.argument << run.stderr_text;
        ASSERT_EQ(run.report["snaps"].size(), 1u) << c.argument << run.report["console"];
        EXPECT_NE(window_text(run.report["snaps"][0]).find(c.shown), std::string::npos) << c.argument;
    }
    // From the root of the current drive, C: (/) when no drive map is given.
    ProgramRun rooted = run_program("velk", {upper_dir + "\\M.TXT@a"}, keys("<snap>x"));
    ASSERT_EQ(rooted.report["snaps"].size(), 1u) << rooted.report["console"];
    EXPECT_NE(window_text(rooted.report["snaps"][0]).find("At the root"), std::string::npos);
}

TEST(VelkFiles, BadArgumentFilesEndWithTheirMessages) {
    TempDir dir;
    std::string good = dir.write("good.txt", "@A\n/ask\nQ?\n");
    std::string unreadable = dir.write("locked.txt", "@A\n/ask\nQ?\n");
    chmod(unreadable.c_str(), 0);
    std::string at_end = dir.write("at_end.txt", "@A");
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    std::string bin = dir.write("binary.bin", binary);

    struct Case {
        std::string argument;
        int status;
        std::string console;  // "" : anything; a run that ends normally clears it
    } cases[] = {
        {dir.path + "/missing.txt", 0, "VELK Can't Open " + dir.path + "/missing.txt \nCheck File or Path Name !\n"},
        {good + "@NOPE", 0, "VELK Can Not Find label > @NOPE \n"},
        {dir.path + "/missing.txt@A", 0, "VELK Can't Open " + dir.path + "/missing.txt@A \nCheck File or Path Name !\n"},
        {at_end, 1, ""},  // the file ends inside the label line before any argument
    };
    if (geteuid() != 0)
        cases[3] = {unreadable, 0, "VELK Can't Open " + unreadable + " \nCheck File or Path Name !\n"};
    for (const Case& c : cases) {
        ProgramRun run = run_program("velk", {c.argument}, keys("x"));
        EXPECT_EQ(run.status, c.status) << c.argument << run.stderr_text;
        if (!c.console.empty()) {
            EXPECT_EQ(run.report["console"].get<std::string>(), c.console) << c.argument;
            EXPECT_EQ(report_attr(run.report, 24, 79), 0x1E) << c.argument;
        }
    }
    EXPECT_EQ(run_program("velk", {at_end}, keys("x")).status, 1);

    // A binary file is read as an argument list like any other: no crash,
    // a window or the window error, and a normal end.
    ProgramRun garbage = run_program("velk", {bin}, keys("x<Esc>y"));
    EXPECT_TRUE(garbage.status == 0 || garbage.status == 1 || garbage.status == 124) << garbage.status;
    EXPECT_FALSE(garbage.report.is_discarded());
}

TEST(VelkFiles, LongLinesAndLongLists) {
    TempDir dir;
    // Lines of thousands of characters keep their first 70: a line of 70
    // fits the window (W = 73), so the window is drawn.
    std::string huge = "@L\n" + std::string(5000, 'w') + "\n" + std::string(3000, 'm') + "\n";
    ProgramRun run = run_program("velk", {dir.write("huge.txt", huge) + "@L"}, keys("<snap>x"));
    EXPECT_EQ(run.status, 0);
    const Json& s = run.report["snaps"][0];
    EXPECT_EQ(report_row(s, 0).substr(0, 71), std::string(70, 'w') + " ");  // the backdrop text
    EXPECT_NE(window_text(s).find(std::string(70, 'm')), std::string::npos);
    EXPECT_EQ(window_text(s).find(std::string(71, 'm')), std::string::npos);

    // More than 53 lines: the first 53 are the list; with 52 lines after the
    // option the window error ends the run.
    std::string many = "/ask\n";
    for (int i = 0; i < 70; ++i) many += "line " + std::to_string(i) + "\n";
    ProgramRun list = run_program("velk", {dir.write("many.txt", many)}, keys("y"));
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.report["console"].get<std::string>(),
              "Message Box Exceeds Screen Width/Length.\nCheck Number or length of Messages!\n");
}

// Runs `shell -c script` with exactly the environment given.
int run_shell(const std::string& shell, const std::string& script, const std::vector<std::string>& env) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const char* argv[] = {shell.c_str(), "-c", script.c_str(), nullptr};
        execve(shell.c_str(), const_cast<char* const*>(argv), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST(VelkFiles, TypedTextReachesTheShellByteForByteAndRunsNothing) {
    TempDir dir;
    // Commands the upper-cased text names, on the PATH: if the shell ever ran
    // the answer they would leave a mark.
    std::string bin = dir.path + "/bin";
    mkdir(bin.c_str(), 0700);
    for (const char* name : {"TOUCH", "ID"}) {
        std::string tool = dir.write(std::string("bin/") + name, "#!/bin/sh\necho ran > '" + dir.path + "/MARK'\n");
        chmod(tool.c_str(), 0700);
    }
    const std::string typed = "it's $(touch /tmp/pwned), `id`, \\ \\\\ \"q\" ${HOME} ;|&";
    const std::string expected = "IT'S $(TOUCH /TMP/PWNED), `ID`, \\ \\\\ \"Q\" ${HOME} ;|&";
    std::string out = dir.path + "/out";
    std::string script = ". '" + std::string(BATKIT_SOURCE_DIR) +
                         "/scripts/batkit.sh'; velk /npt 'Name?'; status=$?; "
                         "printf '%s' \"$INPUT\" > '" + out + "'; exit $status";
    std::vector<std::string> env = {"PATH=" + bin + ":/usr/bin:/bin", "HOME=" + dir.path,
                                    "BATKIT_BIN=" + std::string(BATKIT_BIN_DIR), "BATKIT_MACHINE=virtual",
                                    "BATKIT_KEYS=" + typed + "<Enter>", "TMPDIR=" + dir.path};
    for (const char* shell : {"/bin/bash", "/bin/sh"}) {
        if (access(shell, X_OK) != 0) continue;
        std::remove(out.c_str());
        EXPECT_EQ(run_shell(shell, script, env), 1) << shell;
        EXPECT_EQ(read_file(out), expected) << shell;
        EXPECT_NE(access((dir.path + "/MARK").c_str(), F_OK), 0) << shell << ": the answer was run";
        EXPECT_NE(access("/tmp/pwned", F_OK), 0) << shell;
    }
}

TEST(VelkFiles, EnvironmentPageUnderAKnownEnvironment) {
    TempDir dir;
    std::string path = "PATH=";
    while (path.size() < 65) path += 'p';
    path += ';';
    while (path.size() < 100) path += 'q';
    std::string report = dir.path + "/report.json";
    std::string script = "exec '" + std::string(BATKIT_BIN_DIR) + "/velk' /env";
    std::vector<std::string> env = {path, "BATKIT_MACHINE=virtual", "BATKIT_REPORT=" + report,
                                    "BATKIT_KEYS=<snap>x", "BATKIT_DOSVER=6.22", "SHORT=1",
                                    "TOO_LONG=" + std::string(300, 'z')};
    EXPECT_EQ(run_shell("/bin/sh", script, env), 62);
    Json r = Json::parse(read_file(report));
    std::string page = window_text(r["snaps"][0]);
    EXPECT_NE(page.find("DOS Version 6.22"), std::string::npos) << page;
    EXPECT_NE(page.find(path.substr(0, 66) + " "), std::string::npos) << page;   // up to and with the ";"
    EXPECT_NE(page.find(" " + path.substr(66) + " "), std::string::npos) << page;  // the remaining 34
    EXPECT_NE(page.find("SHORT=1"), std::string::npos);
    EXPECT_EQ(page.find("zzzz"), std::string::npos);  // 257 characters or more are left out
}

}  // namespace
