// Answers written into the parent environment (DIR for the current
// directory, INFO for free bytes and file sizes) and answers about the
// environment itself: a text in it or in the path, its size, its free room.
#include <cctype>
#include <cstring>
#include <string>

#include "common/environment.h"
#include "info/option.h"

namespace garnovel {

int environment_write(const char* assignment) {
    EnvironmentBlock block = find_parent_environment();
    if (block.bytes == nullptr) {
        // No shell to hand the value to: the machine passes it on instead.
        std::string name(assignment, std::strchr(assignment, '=') - assignment);
        environment_hand_out(name.c_str(), std::strchr(assignment, '=') + 1);
        return 0;
    }
    int reserve = static_cast<int>(std::char_traits<char>::length(assignment)) + 3;
    if (!has_room(block.size, reserve)) return 0;
    // A value cut short for want of room still counts as written.
    set_variable(block.bytes, block.size, assignment);
    return 1;
}

int environment_free_paragraphs(int size, int used) {
    int bytes = size - used;
    return bytes >= 0 ? bytes / 16 : -((-bytes + 15) / 16);
}

namespace {

// Letters a-z to upper case; other bytes (code page 437 too) stay.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

int answer_directory(const char* const*) {
    std::string assignment = "DIR=" + query_current_directory();
    return environment_write(assignment.c_str());
}

int answer_free_bytes(const char* const* arguments) {
    int drive = drive_argument(arguments[0]);
    uint64_t bytes = 0;
    if (drive == 0 || !drive_free_bytes(drive, &bytes)) return 0;
    std::string assignment = "INFO=" + std::to_string(bytes);
    return environment_write(assignment.c_str());
}

int answer_file_size(const char* const* arguments) {
    FileRecord file;
    find_file(arguments[0], &file);
    if (!file.found) return 0;
    std::string assignment = "INFO=" + std::to_string(file.size);
    return environment_write(assignment.c_str());
}

// The text anywhere in any string of the program's own environment: in a
// name, across the "=", or in a value.
int answer_in_environment(const char* const* arguments) {
    std::string text = upper(arguments[0]);
    for (const std::string& variable : dos_own_environment())
        if (upper(variable).find(text) != std::string::npos) return 1;
    return 0;
}

// The text in the PATH variable, from "PATH=" on (so /npth path finds it).
// Only the variable named PATH counts: a host environment holds many
// variables that end in PATH (MANPATH, LD_LIBRARY_PATH) in no fixed order,
// and none of them is the path.
int answer_in_path(const char* const* arguments) {
    std::string text = upper(arguments[0]);
    for (const std::string& variable : dos_own_environment()) {
        std::string copy = upper(variable);
        if (copy.starts_with("PATH=")) return copy.find(text) != std::string::npos ? 1 : 0;
    }
    return 0;
}

int answer_environment_size(const char* const*) {
    EnvironmentBlock block = find_parent_environment();
    return block.bytes == nullptr ? 0 : block.size / 16;
}

int answer_environment_free(const char* const*) {
    EnvironmentBlock block = find_parent_environment();
    if (block.bytes == nullptr) return 0;
    return environment_free_paragraphs(block.size, environment_bytes_used());
}

}  // namespace garnovel
