/*
 * Drives the emulated PC for tests in two ways: inside the test process, by resetting the global
 * pc() state and reading page 0, or as a built executable run in a child process. A child gets its
 * keys, start screen and clock through environment variables and hands its results back in a JSON
 * report file, parsed after it ends. The report readers take the whole report or one of its snaps,
 * since both hold screen, chars and attrs rows.
 */
#include "support/test_machine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "common/screen.h"
#include "platform/automation/key_script.h"
#include "platform/pc/pc.h"

void test_machine_reset(const std::string& keys, uint8_t mode) {
    std::string error;
    auto events = key_script_parse(keys, &error);
    pc().backend = make_virtual_backend(std::make_unique<KeyScript>(events ? *events : std::vector<ScriptEvent>{}));
    pc().virtual_machine = true;  // machine services behave as on the virtual PC (no printer spool)
    pc_reset(mode);
    video_state_reset();
}

void test_machine_set_clock(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC, so the host's time zone cannot shift the emulated clock.
    pc().start_time_s = timegm(&tm);
    pc().start_hundredths = 0;
    pc().now_us = 0;
}

std::string test_row_text(int row) {
    std::string text;
    for (int col = 0; col < 80; ++col) text += static_cast<char>(test_char(row, col));
    return text;
}

// A cell is two bytes, character then attribute: row 24, column 79 is cell 1999, at bytes 3998 and
// 3999.
uint8_t test_char(int row, int col) { return pc_page0()[(row * 80 + col) * 2]; }
uint8_t test_attr(int row, int col) { return pc_page0()[(row * 80 + col) * 2 + 1]; }

namespace {

std::string temp_path(const char* what) {
    char name[] = "/tmp/batkit-test-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    unlink(name);
    return std::string(name) + "." + what;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const ProgramOptions& options) {
    std::string report_path = temp_path("json");
    std::string screen_path = temp_path("screen");
    std::string stderr_path = temp_path("stderr");
    if (!options.screen.empty()) {
        std::ofstream out(screen_path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(options.screen.data()), static_cast<std::streamsize>(options.screen.size()));
    }
    ProgramRun run;
    pid_t pid = fork();
    if (pid == 0) {
        setenv("BATKIT_MACHINE", "virtual", 1);
        setenv("BATKIT_REPORT", report_path.c_str(), 1);
        setenv("BATKIT_CLOCK", "2026-12-16T10:00:00", 1);
        // An input that is not asked for is unset, or the child would inherit it from the test
        // runner's own environment.
        if (!options.screen.empty()) setenv("BATKIT_SCREEN", screen_path.c_str(), 1);
        else unsetenv("BATKIT_SCREEN");
        if (!options.no_keys) setenv("BATKIT_KEYS", options.keys.c_str(), 1);
        else unsetenv("BATKIT_KEYS");
        unsetenv("BATKIT_ENVFILE");
        // putenv keeps the pointer it is given, hence the copy; coming last, these assignments can
        // override the settings above.
        for (const std::string& assignment : options.env) putenv(strdup(assignment.c_str()));
        if (!freopen(stderr_path.c_str(), "w", stderr)) _exit(126);
        std::string path = std::string(BATKIT_BIN_DIR) + "/" + program;
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails; _exit leaves the stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program killed by a signal reports 128 plus the signal number, so SIGSEGV (11) gives 139.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::string report = read_file(report_path);
    // With exceptions off, malformed JSON becomes a discarded value; a missing or empty file
    // leaves the report null.
    if (!report.empty()) run.report = nlohmann::json::parse(report, nullptr, false);
    run.stderr_text = read_file(stderr_path);
    std::remove(report_path.c_str());
    std::remove(screen_path.c_str());
    std::remove(stderr_path.c_str());
    return run;
}

std::vector<uint8_t> screen_filled(uint8_t ch, uint8_t attr) {
    std::vector<uint8_t> screen(4000);
    for (std::size_t i = 0; i < 4000; i += 2) {
        screen[i] = ch;
        screen[i + 1] = attr;
    }
    return screen;
}

std::string report_row(const nlohmann::json& holder, int row) { return holder["screen"][row].get<std::string>(); }

namespace {
// Each cell is two hex digits in its row string: column 3 reads characters 6 and 7, and 1F gives
// 31.
int hex_byte(const nlohmann::json& lines, int row, int col) {
    std::string line = lines[row].get<std::string>();
    return std::stoi(line.substr(static_cast<std::size_t>(col) * 2, 2), nullptr, 16);
}
}  // namespace

int report_attr(const nlohmann::json& holder, int row, int col) { return hex_byte(holder["attrs"], row, col); }
int report_char(const nlohmann::json& holder, int row, int col) { return hex_byte(holder["chars"], row, col); }

std::string report_row_chars(const nlohmann::json& holder, int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c) text += static_cast<char>(report_char(holder, row, c));
    return text;
}

std::string rtrim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
