// Print screen (INT 5) on a POSIX host. The PC printed the 25 text lines of
// the screen on the printer at LPT1; here the same lines, as UTF-8, go to
// a file (BATKIT_PRN) or to the printer spool. Where they go is chosen in
// this order:
//   1. BATKIT_PRN names a file: the print-out is appended to it (a regular
//      file, a FIFO or a character device; never through a link).
//   2. The virtual PC: the print-out is only recorded in the report.
//   3. The spool: `lp -s`, else `lpr`, found on the PATH, reading the
//      print-out from an unlinked temporary file (no pipe, so a spooler
//      that ends early cannot stop the program with SIGPIPE).
// When none of them takes the print-out, a note at exit says why.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/pc/cp437.h"
#include "platform/host/fd_write.h"
#include "platform/host/message_text.h"
#include "platform/host/output_file.h"
#include "platform/pc/pc.h"
#include "platform/automation/report.h"

extern char** environ;

namespace {

nlohmann::json g_printouts = nlohmann::json::array();

// The screen as text: one line per row, trailing blanks (and NULs, which
// show as blanks) left out, each line ended by a line feed.
std::string page_text() {
    std::string text;
    const uint8_t* page = pc_page0();
    for (int row = 0; row < kScreenRows; ++row) {
        int end = kScreenCols;
        while (end > 0 && (page[(row * kScreenCols + end - 1) * 2] == ' ' || page[(row * kScreenCols + end - 1) * 2] == 0))
            --end;
        for (int col = 0; col < end; ++col) cp437_append_utf8(text, page[(row * kScreenCols + col) * 2]);
        text += '\n';
    }
    return text;
}

void printout_record(const std::string& text) {
    nlohmann::json lines = nlohmann::json::array();
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
        lines.push_back(text.substr(start, end - start));
    g_printouts.push_back({{"t_us", pc().now_us}, {"lines", lines}});
    report_set_section("printer", g_printouts.dump());
}

bool file_append(const char* path, const std::string& text, std::string* problem) {
    OutputFile out;
    std::string why;
    if (!output_file_append(path, OutputRule(), false, &out, &why)) {
        *problem = "cannot open " + message_quote(path) + ": " + why;
        return false;
    }
    bool ok = output_file_put(out, text.data(), text.size(), &why);
    ok = output_file_commit(out, &why) && ok;
    if (!ok) *problem = "cannot write " + message_quote(path) + ": " + why;
    return ok;
}

// An unlinked temporary file holding `text`, positioned at its start; -1 on failure.
int temp_file_with(const std::string& text) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/batkit-prn.XXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    if (!fd_write_all(fd, text.data(), text.size()) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string first_line(int fd) {
    char buffer[256] = {};
    if (::lseek(fd, 0, SEEK_SET) != 0) return "";
    ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    std::string line(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return line.substr(0, line.find('\n'));
}

enum class Spool { kPrinted, kMissing, kFailed };

// Runs one spool command with the print-out as its input and its output
// kept aside (the terminal is the PC screen while the program runs).
Spool spool_run(char* const argv[], int input, std::string* problem) {
    int output = temp_file_with("");
    if (output < 0) {
        *problem = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return Spool::kFailed;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        ::close(output);
        if (error == ENOENT) return Spool::kMissing;
        *problem = std::string(argv[0]) + ": " + std::strerror(error);
        return Spool::kFailed;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::string said = first_line(output);
        *problem = std::string(argv[0]) + " failed" + (said.empty() ? "" : ": " + said);
    }
    ::close(output);
    return ok ? Spool::kPrinted : Spool::kFailed;
}

bool spool(const std::string& text, std::string* problem) {
    int input = temp_file_with(text);
    if (input < 0) {
        *problem = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return false;
    }
    char lp[] = "lp", silent[] = "-s", lpr[] = "lpr";
    char* lp_argv[] = {lp, silent, nullptr};
    char* lpr_argv[] = {lpr, nullptr};
    Spool result = spool_run(lp_argv, input, problem);
    if (result == Spool::kMissing) {
        ::lseek(input, 0, SEEK_SET);
        result = spool_run(lpr_argv, input, problem);
    }
    ::close(input);
    if (result == Spool::kMissing) *problem = "no printer spool (lp or lpr) was found";
    return result == Spool::kPrinted;
}

}  // namespace

void bios_print_screen() {
    std::string text = page_text();
    if (pc().virtual_machine) printout_record(text);
    std::string problem;
    const char* file = std::getenv("BATKIT_PRN");
    if (file && *file) {
        if (!file_append(file, text, &problem)) machine_warn("print screen: " + problem);
        return;
    }
    if (pc().virtual_machine) return;
    if (!spool(text, &problem))
        machine_warn("print screen: the screen was not printed: " + problem +
                        "; set BATKIT_PRN=FILE to keep print-outs in a file");
}
