// The COUNTER variable across runs: each run gets the shell's variables as
// its parent environment and hands its change back through the hand-off
// file (BATKIT_ENVFILE), which the next run's environment takes over, as
// batkit.sh does in a shell.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A shell's COUNTER, carried from one skeldon run to the next.
struct Shell {
    std::optional<std::string> counter;
    std::vector<std::string> extra;  // more variables for every run
    std::string handoff;

    Shell() {
        char name[] = "/tmp/skeldon-env-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        handoff = name;
    }
    ~Shell() { std::remove(handoff.c_str()); }

    // Runs skeldon and takes over what it handed back; answers the errorlevel.
    int run(std::vector<std::string> args, bool with_handoff = true) {
        std::ofstream(handoff, std::ios::trunc).close();
        std::vector<std::string> env = extra;
        env.push_back("COUNTER");  // putenv of a bare name removes it
        if (counter) env.push_back("COUNTER=" + *counter);
        if (with_handoff) env.push_back("BATKIT_ENVFILE=" + handoff);
        ProgramOptions options;
        options.env = env;
        ProgramRun r = run_program("skeldon", args, options);
        std::string script = read_file(handoff);
        if (script.find("unset COUNTER\n") != std::string::npos) counter.reset();
        std::size_t at = script.find("export COUNTER='");
        if (at != std::string::npos) {
            at += 16;
            counter = script.substr(at, script.find('\'', at) - at);
        }
        return r.status;
    }
};

TEST(SkeldonCounter, StepsThroughTheHandOffFile) {
    struct Step {
        std::vector<std::string> args;
        int status;
        const char* value;  // nullptr: no COUNTER afterwards
    };
    struct Sequence {
        const char* what;
        const char* start;  // COUNTER before the first step, nullptr for none
        std::vector<Step> steps;
    } sequences[] = {
        {"count up", nullptr, {{{"/cntr"}, 0, "0"}, {{"/inc"}, 1, "1"}, {{"/inc"}, 2, "2"}, {{"/INC"}, 3, "3"}}},
        {"stops at 255", nullptr, {{{"/cntr", "254"}, 0, "254"}, {{"/inc"}, 255, "255"}, {{"/inc"}, 255, "255"}}},
        {"stops at 0", nullptr, {{{"/cntr", "1"}, 0, "1"}, {{"/dec"}, 0, "0"}, {{"/dec"}, 0, "0"}}},
        {"out of range", nullptr, {{{"/cntr", "300"}, 0, "255"}, {{"/cntr", "-1"}, 0, "255"}}},
        {"as typed", nullptr, {{{"/cntr", "007"}, 0, "007"}, {{"/inc"}, 8, "8"}, {{"/cntr", "5abc"}, 0, "5abc"},
                               {{"/dec"}, 4, "4"}, {{"/cntr", "abc"}, 0, "abc"}, {{"/inc"}, 1, "1"}}},
        {"longer than three", nullptr, {{{"/cntr", "0000012"}, 0, "0000012"}, {{"/inc"}, 13, "13"}}},
        {"created by inc", nullptr, {{{"/inc"}, 1, "1"}}},
        {"created by dec", nullptr, {{{"/dec"}, 0, "0"}}},
        {"removed", "4", {{{"/dcntr"}, 0, nullptr}, {{"/dcntr"}, 255, nullptr}}},
        {"set by hand", "1000", {{{"/inc"}, 232, "1000"}, {{"/dec"}, 231, "999"}}},
        {"negative by hand", "-5", {{{"/inc"}, static_cast<int>(static_cast<uint8_t>(-4)), "-4"}}},
    };
    for (const Sequence& s : sequences) {
        Shell shell;
        if (s.start) shell.counter = s.start;
        for (const Step& step : s.steps) {
            std::string what = std::string(s.what) + ": " + step.args[0] + (step.args.size() > 1 ? " " + step.args[1] : "");
            EXPECT_EQ(shell.run(step.args), step.status) << what;
            EXPECT_EQ(shell.counter.has_value(), step.value != nullptr) << what;
            if (step.value && shell.counter) {
                EXPECT_EQ(*shell.counter, step.value) << what;
            }
        }
    }
}

// Without a parent environment nothing is set; the answers are those of
// DOS without one. A full block refuses "/cntr" and leaves it unchanged.
TEST(SkeldonCounter, NoEnvironmentAndNoRoom) {
    Shell shell;
    shell.counter = "7";
    EXPECT_EQ(shell.run({"/cntr", "9"}, false), 0);
    EXPECT_EQ(shell.run({"/inc"}, false), 0);
    EXPECT_EQ(shell.run({"/dcntr"}, false), 255);
    EXPECT_EQ(*shell.counter, "7");

    // The program's own variables alone fill a block of 32 bytes.
    Shell small;
    small.extra = {"BATKIT_ENVSIZE=32", "FILLER=" + std::string(40, 'f')};
    EXPECT_EQ(small.run({"/cntr", "5"}), 255);
    EXPECT_FALSE(small.counter.has_value());
}

int run_shell(const char* shell, const std::string& script, const std::vector<std::string>& env) {
    pid_t pid = fork();
    if (pid == 0) {
        clearenv();
        for (const std::string& e : env) putenv(strdup(e.c_str()));
        execl(shell, shell, "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The loop of a batch file, in the shells batkit.sh serves.
TEST(SkeldonCounter, ShellLoopWithBatkitSh) {
    char dir[] = "/tmp/skeldon-shell-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string out = std::string(dir) + "/out";
    std::string script = ". '" + std::string(BATKIT_SOURCE_DIR) +
                         "/scripts/batkit.sh'\n"
                         "skeldon /cntr\n"
                         "rounds=0\n"
                         "while skeldon /inc; [ \"$COUNTER\" -lt 5 ]; do rounds=$((rounds + 1)); done\n"
                         "skeldon /inc; level=$?\n"
                         "skeldon /dcntr; removed=$?\n"
                         "echo \"$rounds $level $removed ${COUNTER-unset}\" > '" + out + "'\n";
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + std::string(dir), "TMPDIR=" + std::string(dir),
                                    "BATKIT_BIN=" + std::string(BATKIT_BIN_DIR), "BATKIT_MACHINE=virtual"};
    for (const char* shell : {"/bin/bash", "/bin/sh", "/bin/dash", "/usr/bin/zsh", "/bin/zsh"}) {
        if (access(shell, X_OK) != 0) continue;
        std::remove(out.c_str());
        EXPECT_EQ(run_shell(shell, script, env), 0) << shell;
        EXPECT_EQ(read_file(out), "4 6 0 unset\n") << shell;
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

}  // namespace
