// Child programs started by DOS command texts (the menu's hot keys). On a
// POSIX host without a DOS interpreter the fixed texts the programs use are
// mapped to host programs by one table; every entry can be replaced with
// BATKIT_CMD_<NAME>.
#include "platform/host/child_program.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <csignal>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/pc/pc.h"

namespace {

struct HostCommand {
    const char* name;     // the DOS command word, upper case
    const char* program;  // host program that must exist, or null
    const char* shell;    // what /bin/sh runs
};

// The DOS texts on a POSIX host. TIME and DATE show the clock (setting it
// is the host administrator's business), the tree goes through the pager,
// the disk checks report usage, EDIT is the user's editor. FORMAT and
// DEFRAG are never run on a host disk.
constexpr HostCommand kHostCommands[] = {
    {"TIME", "date", "date '+Current time is %H:%M:%S'"},
    {"DATE", "date", "date '+Current date is %a %m/%d/%Y'"},
    {"TREE", "tree", "tree | ${PAGER:-more}"},
    {"MSD", "top", "top"},
    {"SCANDISK", "df", "df -h"},
    {"CHKDSK", "df", "df -h ."},
    {"MSAV", "clamscan", "clamscan -r ."},
    {"HELP", "man", "man batkit"},
    {"DEFRAG", nullptr,
     "echo 'DEFRAG is not run on a host disk: the host file systems keep their own order.'"},
    {"EDIT", nullptr, "${VISUAL:-${EDITOR:-vi}}"},
    {"FORMAT", nullptr,
     "echo \"FORMAT $1 is not run on a host disk: it would erase a drive of this computer.\"; "
     "echo 'Format media with the host'\"'\"'s own tools (mkfs) if that is really wanted.'"},
};

bool executable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool in_path(const std::string& name, const char* (*lookup)(const char*)) {
    if (name.find('/') != std::string::npos) return executable(name);
    const char* path = lookup("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (executable((dir.empty() ? "." : dir) + "/" + name)) return true;
        start = end + 1;
    }
    return false;
}

// COMSPEC as given, or with the DOS extensions when it has none.
std::string comspec_program(const char* comspec) {
    if (!comspec || !*comspec) return "";
    std::string name = comspec;
    if (executable(name)) return name;
    std::size_t slash = name.find_last_of('/');
    if (name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos) return "";
    for (const char* extension : {".com", ".exe", ".bat"})
        if (executable(name + extension)) return name + extension;
    return "";
}

std::string command_com(const char* (*lookup)(const char*)) {
    if (executable("command.com")) return "command.com";
    const char* path = lookup("PATH");
    std::string dirs = path ? path : "";
    std::size_t start = 0;
    while (!dirs.empty() && start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/command.com";
        if (end > start && executable(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::string child_shell_command(const std::string& dos_text, const char* (*lookup)(const char*)) {
    std::vector<std::string> words = words_of(dos_text);
    if (words.empty()) return ":";
    for (const HostCommand& entry : kHostCommands) {
        if (strcasecmp(words[0].c_str(), entry.name) != 0) continue;
        std::string variable = std::string("BATKIT_CMD_") + entry.name;
        if (const char* own = lookup(variable.c_str()); own && *own) return own;
        if (entry.program && !in_path(entry.program, lookup)) return "echo 'Bad command or file name'";
        return entry.shell;
    }
    return dos_text;  // not one of the fixed texts: the host shell reads it as it stands
}

std::vector<std::string> child_host_argv(const std::string& dos_text, const char* (*lookup)(const char*)) {
    std::string interpreter = comspec_program(lookup("COMSPEC"));
    if (interpreter.empty()) interpreter = command_com(lookup);
    if (!interpreter.empty()) return {interpreter, "/c", dos_text};
    std::vector<std::string> argv = {"/bin/sh", "-c", child_shell_command(dos_text, lookup), "sh"};
    std::vector<std::string> words = words_of(dos_text);
    for (std::size_t i = 1; i < words.size(); ++i) argv.push_back(words[i]);
    return argv;
}

bool child_spawn_wait(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // While the child runs, Ctrl+C and Ctrl+\ are its own: the parent
    // waits them out as a shell does.
    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    int started[2];
    bool ok = ::pipe2(started, O_CLOEXEC) == 0;
    pid_t pid = ok ? ::fork() : -1;
    if (pid == 0) {
        ::close(started[0]);
        struct sigaction deflt {};
        deflt.sa_handler = SIG_DFL;
        sigemptyset(&deflt.sa_mask);
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGPIPE})
            sigaction(sig, &deflt, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(args[0], args.data());
        int error = errno;
        (void)!::write(started[1], &error, sizeof error);
        ::_exit(127);
    }
    bool spawned = false;
    if (pid > 0) {
        ::close(started[1]);
        int error = 0;
        ssize_t n;
        while ((n = ::read(started[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        ::close(started[0]);
        spawned = n == 0;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else if (ok) {
        ::close(started[0]);
        ::close(started[1]);
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return spawned;
}

int run_dos_command(const char* command) {
    std::vector<std::string> argv = child_host_argv(command, [](const char* name) -> const char* {
        return std::getenv(name);
    });
    return pc().backend && pc().backend->child_run(command, argv) ? 1 : 0;
}
