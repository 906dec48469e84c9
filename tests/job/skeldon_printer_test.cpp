// Print screen on the terminal backend (without a terminal, so nothing is
// drawn): the screen's text goes to the printer spool found on the PATH,
// lp first, then lpr; a spool that fails is told on standard error with
// what it said. Each run takes the sweep's 2.7 s of real time.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

struct Spool {
    std::string dir;
    Spool() {
        char name[] = "/tmp/skeldon-spool-XXXXXX";
        dir = mkdtemp(name);
    }
    ~Spool() { std::system(("rm -rf '" + dir + "'").c_str()); }
    void program(const std::string& name, const std::string& body) const {
        std::string path = dir + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
    }
};

// Runs skeldon /prtsc on the terminal backend with the spool directory as
// the whole PATH; answers what went to standard error.
std::string print_screen(const Spool& spool, const std::vector<uint8_t>& screen) {
    std::string screen_path = spool.dir + "/screen";
    std::string stderr_path = spool.dir + "/stderr";
    std::ofstream(screen_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(screen.data()), static_cast<std::streamsize>(screen.size()));
    pid_t pid = fork();
    if (pid == 0) {
        clearenv();
        setenv("PATH", spool.dir.c_str(), 1);  // only the fake spool: never a real printer
        setenv("TMPDIR", spool.dir.c_str(), 1);
        setenv("BATKIT_MACHINE", "terminal", 1);
        setenv("BATKIT_SCREEN", screen_path.c_str(), 1);
        setsid();  // no terminal: nothing is drawn
        if (!freopen(stderr_path.c_str(), "w", stderr) || !freopen("/dev/null", "r", stdin)) _exit(126);
        std::string program = std::string(BATKIT_BIN_DIR) + "/skeldon";
        execl(program.c_str(), program.c_str(), "/prtsc", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return read_file(stderr_path);
}

TEST(SkeldonPrinter, ScreenTextGoesToTheSpool) {
    std::vector<uint8_t> screen = screen_filled(' ', 0x1F);
    const char text[] = "Total \xCD\xCD 42";
    for (int i = 0; text[i]; ++i) screen[static_cast<std::size_t>((2 * 80 + i) * 2)] = static_cast<uint8_t>(text[i]);

    Spool spool;
    spool.program("lp", "/bin/cat > '" + spool.dir + "/printed'; echo \"$*\" > '" + spool.dir + "/args'");
    EXPECT_EQ(print_screen(spool, screen), "");
    EXPECT_EQ(read_file(spool.dir + "/printed"), "\n\nTotal ══ 42\n" + std::string(22, '\n'));
    EXPECT_EQ(read_file(spool.dir + "/args"), "-s\n");

    Spool failing;
    failing.program("lpr", "echo 'lpr: Error - no default destination' >&2; exit 1");
    std::string said = print_screen(failing, screen);
    EXPECT_NE(said.find("print screen: the screen was not printed: lpr failed: lpr: Error - no default destination"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("BATKIT_PRN"), std::string::npos) << said;
}

}  // namespace
