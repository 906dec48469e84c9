// --version and --help of the built programs: one version for the whole kit,
// answered on standard output before any machine starts; -h and -? call up
// the usage page, as no arguments do.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "support/test_machine.h"

namespace {

std::string output_of(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

}  // namespace

TEST(HostOptions, EveryProgramAnswersTheKitsVersion) {
    int found = 0;
    for (const char* name : {"velk", "torquine", "skeldon", "murlo", "fenk", "garnovel", "pellivan"}) {
        std::string program = std::string(BATKIT_BIN_DIR) + "/" + name;
        if (access(program.c_str(), X_OK) != 0) continue;  // not built yet
        ++found;
        EXPECT_EQ(output_of(program + " --version </dev/null 2>&1"),
                  std::string(name) + " " + BATKIT_VERSION + " (batkit)\n");
        std::string help = output_of(program + " --help </dev/null 2>&1");
        EXPECT_EQ(help.rfind(std::string("Usage: ") + name, 0), 0u) << name << ": " << help;
    }
    EXPECT_GE(found, 1) << "no program built in " << BATKIT_BIN_DIR;
}

// The help words users type out of habit show the same usage page as a run
// without arguments (before, "velk -h" looked for a file named -h).
TEST(HostOptions, HelpWordsShowTheUsagePage) {
    ProgramOptions keys;
    keys.keys = "<Enter><Enter><Enter>";
    for (const char* name : {"velk", "torquine", "skeldon", "murlo", "fenk", "garnovel", "pellivan"}) {
        if (access((std::string(BATKIT_BIN_DIR) + "/" + name).c_str(), X_OK) != 0) continue;
        ProgramRun plain = run_program(name, {}, keys);
        ASSERT_EQ(plain.status, 0) << name;
        for (const char* word : {"-h", "-?"}) {
            ProgramRun help = run_program(name, {word}, keys);
            EXPECT_EQ(help.status, 0) << name << " " << word;
            EXPECT_EQ(help.report["screen"], plain.report["screen"]) << name << " " << word;
        }
    }
}

// The programs are one executable: each name that links to it starts that
// program, wherever the link is; under its own name it takes the program's
// name from its first argument; any other name is refused with status 2.
TEST(HostOptions, TheProgramsExecutableStartsTheProgramItIsCalledAs) {
    std::string executable = std::string(BATKIT_BIN_DIR) + "/batkit-programs";
    ASSERT_EQ(access(executable.c_str(), X_OK), 0) << executable;
    std::string links = ::testing::TempDir() + "batkit-programs-test.XXXXXX";
    ASSERT_NE(mkdtemp(links.data()), nullptr);
    for (const char* name : {"skeldon", "other"})
        ASSERT_EQ(symlink(executable.c_str(), (links + "/" + name).c_str()), 0) << name;
    std::string version = std::string(" ") + BATKIT_VERSION + " (batkit)";
    struct Case {
        std::string command, first_line;
        int status;
    } cases[] = {
        {links + "/skeldon --version", "skeldon" + version, 0},
        {executable + " garnovel --version", "garnovel" + version, 0},
        {executable + " --version", "batkit-programs" + version, 0},
        {executable + " nope", "batkit-programs: no program is named 'nope'.", 2},
        {links + "/other --version", "batkit-programs: started as 'other', which is no program's name.", 2},
        {executable, "Usage: batkit-programs NAME [ARGUMENTS]", 2},
    };
    for (const Case& c : cases) {
        std::string said = output_of("out=$(" + c.command + " </dev/null 2>&1); s=$?; echo \"${out%%\n*}\"; echo $s");
        EXPECT_EQ(said, c.first_line + "\n" + std::to_string(c.status) + "\n") << c.command;
    }
    for (const char* name : {"skeldon", "other"}) unlink((links + "/" + name).c_str());
    rmdir(links.c_str());
}
