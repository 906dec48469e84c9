// --version and --help (-h, -?) of the built programs: one version for the whole
// kit, answered on standard output before any machine starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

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
        for (const char* word : {"--help", "-h", "'-?'"}) {
            std::string help = output_of(program + " " + word + " </dev/null 2>&1");
            EXPECT_EQ(help.rfind(std::string("Usage: ") + name, 0), 0u) << name << " " << word << ": " << help;
        }
    }
    EXPECT_GE(found, 1) << "no program built in " << BATKIT_BIN_DIR;
}
