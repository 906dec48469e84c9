// garnovel through batkit.sh as a script uses it: DIR and INFO reach the
// shell's own variables in bash, sh, dash and zsh, the errorlevel is the
// status, and a directory name full of shell syntax stays a plain value.
// The program runs on the real machine's terminal backend with no terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

int run_shell(const std::string& shell, const std::string& script, const std::vector<std::string>& env) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execle(shell.c_str(), shell.c_str(), "-c", script.c_str(), static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(GarnovelShell, DirAndInfoInTheShellsVariables) {
    char name[] = "/tmp/garnovel-shell-XXXXXX";
    std::string root = mkdtemp(name);
    // A directory whose name would run commands if the shell ever evaluated it.
    std::string odd = root + "/it's $(touch MARK) `id`";
    mkdir(odd.c_str(), 0700);
    std::ofstream(odd + "/FILE.TXT") << "twelve bytes";
    int fd = open((odd + "/HUGE.DAT").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{6} << 30), 0);
    close(fd);

    std::string out = root + "/out";
    std::string script = ". '" + std::string(BATKIT_SOURCE_DIR) + "/scripts/batkit.sh'\n"
                         "cd \"$WORK\" || exit 99\n"
                         "garnovel /pth; a=$?\n"
                         "garnovel /fsiz FILE.TXT; b=$?; small=$INFO\n"
                         "garnovel /fsiz HUGE.DAT; c=$?\n"
                         "garnovel /fsiz NONE.TXT; d=$?\n"
                         "garnovel /yr; e=$?\n"
                         "printf '%s|%s|%s|%s|%s %s %s %s %s' \"$DIR\" \"$small\" \"$INFO\" \"$BATKIT_ENVFILE\" $a $b $c $d $e > '" +
                         out + "'\n";
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + root, "TMPDIR=" + root,
                                    "XDG_RUNTIME_DIR=" + root, "WORK=" + odd,
                                    "BATKIT_BIN=" + std::string(BATKIT_BIN_DIR),
                                    "BATKIT_CLOCK=2013-06-15T13:10:00", "BATKIT_MACHINE=virtual"};
    std::string dos_dir = "C:" + odd;
    for (char& c : dos_dir)
        if (c == '/') c = '\\';
    for (const char* shell : {"/bin/bash", "/bin/sh", "/bin/dash", "/usr/bin/zsh", "/bin/zsh"}) {
        if (access(shell, X_OK) != 0) continue;
        for (const char* machine : {"BATKIT_MACHINE=virtual", "BATKIT_MACHINE=terminal"}) {
            env.back() = machine;
            std::remove(out.c_str());
            EXPECT_EQ(run_shell(shell, script, env), 0) << shell << " " << machine;
            EXPECT_EQ(read_file(out), dos_dir + "|12|6442450944||1 1 1 0 13") << shell << " " << machine;
            EXPECT_NE(access((odd + "/MARK").c_str(), F_OK), 0) << shell << ": a value was run";
        }
    }
    std::system(("rm -rf '" + root + "'").c_str());
}

}  // namespace
