// Test support: a virtual PC inside the test process, and whole-program
// runs of the built executables through the automation interface.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Resets the in-process PC to a blank screen in the mode (virtual backend,
// keys from the script, clock at 0) and forgets the selected screen.
void test_machine_reset(const std::string& keys = "", uint8_t mode = 3);

// Sets the local date and time the PC's clock starts from, with the
// emulated clock back at 0.
void test_machine_set_clock(int year, int month, int day, int hour, int minute, int second);

// The characters of one screen row of page 0 as text (CP437 bytes).
std::string test_row_text(int row);
uint8_t test_attr(int row, int col);
uint8_t test_char(int row, int col);

struct ProgramRun {
    int status = -1;          // exit status of the process
    nlohmann::json report;    // BATKIT_REPORT
    std::string stderr_text;  // what went to the real standard error
};

struct ProgramOptions {
    std::string keys;                     // BATKIT_KEYS ("" = none given)
    bool no_keys = false;                 // leave BATKIT_KEYS unset
    std::vector<uint8_t> screen;          // initial screen file contents (empty = blank)
    std::vector<std::string> env;         // extra NAME=value
};

// Runs build/bin/<program> on the virtual machine and reads its report.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const ProgramOptions& options = {});

// A 4000-byte screen filled with one character and attribute.
std::vector<uint8_t> screen_filled(uint8_t ch, uint8_t attr);

// Row `row` of a report screen (UTF-8) and the attribute byte of a cell.
std::string report_row(const nlohmann::json& screen_holder, int row);
int report_attr(const nlohmann::json& screen_holder, int row, int col);
int report_char(const nlohmann::json& screen_holder, int row, int col);
// The characters of `count` cells of a report row from `col`, as CP437 bytes.
std::string report_row_chars(const nlohmann::json& screen_holder, int row, int col = 0, int count = 80);

// The text without its trailing blanks.
std::string rtrim(std::string text);
