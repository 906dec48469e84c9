// How DOS command texts become host programs: COMSPEC, the host table,
// its overrides, missing programs and the commands never run on a host.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/host/child_program.h"

namespace {

std::map<std::string, std::string> g_env;

// Returns null for an unset name, as getenv does. The pointer leads into the string held by g_env,
// so it lasts only until that entry is changed or the map is replaced.
const char* lookup(const char* name) {
    auto found = g_env.find(name);
    return found == g_env.end() ? nullptr : found->second.c_str();
}

class ChildProgram : public testing::Test {
protected:
    // Assigning the whole map drops whatever an earlier test added, so COMSPEC and the overrides
    // start out unset.
    void SetUp() override { g_env = {{"PATH", "/usr/bin:/bin"}}; }
};

TEST_F(ChildProgram, ComspecRunsWithSlashC) {
    g_env["COMSPEC"] = "/bin/sh";
    // The command text stays one argument, space included, instead of being split into words.
    EXPECT_EQ(child_host_argv("CHKDSK /f", lookup), (std::vector<std::string>{"/bin/sh", "/c", "CHKDSK /f"}));
    // A COMSPEC naming no existing program falls back to /bin/sh, and the switch changes with it
    // from /c to -c.
    g_env["COMSPEC"] = "/nonexistent/command";
    EXPECT_EQ(child_host_argv("MSD", lookup)[0], "/bin/sh");
    EXPECT_EQ(child_host_argv("MSD", lookup)[1], "-c");
}

TEST_F(ChildProgram, HostTableAndOverrides) {
    struct Case {
        const char* text;
        const char* expected;
        std::map<std::string, std::string> extra;
    } cases[] = {
        {"TIME", "date '+Current time is %H:%M:%S'", {}},
        {"date", "date '+Current date is %a %m/%d/%Y'", {}},
        {"EDIT", "${VISUAL:-${EDITOR:-vi}}", {}},
        {"TIME", "echo custom", {{"BATKIT_CMD_TIME", "echo custom"}}},
        {"MSAV", "echo 'Bad command or file name'", {{"PATH", "/nonexistent"}}},
        {"echo hello", "echo hello", {}},
    };
    for (const Case& c : cases) {
        // Without this reset, the TIME override and the unusable PATH of one row would carry over
        // into the rows after it.
        SetUp();
        for (const auto& [name, value] : c.extra) g_env[name] = value;
        EXPECT_EQ(child_shell_command(c.text, lookup), c.expected) << c.text;
    }
}

TEST_F(ChildProgram, FormatIsNeverRunAndGetsItsDrive) {
    std::vector<std::string> argv = child_host_argv("FORMAT b:", lookup);
    // Stops the test here on a shorter list, since the checks below index up to 4.
    ASSERT_EQ(argv.size(), 5u);
    EXPECT_EQ(argv[0], "/bin/sh");
    EXPECT_NE(argv[2].find("is not run on a host disk"), std::string::npos);
    EXPECT_EQ(argv[2].find("mkfs ") , std::string::npos);
    EXPECT_EQ(argv[4], "b:");
}

TEST_F(ChildProgram, SpawnReportsWhetherTheProgramStarted) {
    // A program that ends with status 3 still counts as started; the result says nothing about its
    // exit code.
    EXPECT_TRUE(child_spawn_wait({"/bin/sh", "-c", "exit 3"}));
    EXPECT_FALSE(child_spawn_wait({"/nonexistent/program"}));
}

}  // namespace
