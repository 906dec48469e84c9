// An answer with no hand-off file is not lost: the text velk would have put
// into INPUT comes out on standard output, one line, so that
// `name=$(velk /npt "Name?")` works without batkit.sh, and a bell never
// lands in the captured text.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/test_machine.h"

namespace {

// Runs a shell command line and answers its standard output.
std::string shell_output(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 256> chunk{};
    while (std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), got);
    *status = pclose(pipe);
    return output;
}

TEST(VelkHandOut, TypedTextComesOutOnStandardOutputWithoutHandOffFile) {
    // No terminal (setsid): the keys come from standard input.
    std::string velk = std::string(BATKIT_BIN_DIR) + "/velk";
    int status = -1;
    std::string output = shell_output("printf 'bob\\r' | env -u BATKIT_ENVFILE -u BATKIT_MACHINE setsid -w " + velk +
                                          " /npt 'Name?' 2>/dev/null",
                                      &status);
    EXPECT_EQ(output, "BOB\n");
    EXPECT_EQ(WEXITSTATUS(status), 0);  // no parent environment: the errorlevel says not set
}

TEST(VelkHandOut, VirtualMachineReportsTheHandedOutText) {
    ProgramOptions options;
    options.keys = "bob<Enter>";
    ProgramRun run = run_program("velk", {"/npt", "Name?"}, options);
    EXPECT_EQ(run.report["stdout"], "BOB\n");
    EXPECT_TRUE(run.report["env"]["set"].empty());
}

}  // namespace
