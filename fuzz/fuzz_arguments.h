// Fuzz input as a command line: the bytes split at NUL into arguments after
// the program's name, with an argv of pointers (ending in nullptr) into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzCommandLine {
    std::vector<std::string> args;
    std::vector<const char*> argv;
    int argc() const { return static_cast<int>(args.size()); }
};

inline FuzzCommandLine fuzz_command_line(const char* program, const uint8_t* data, std::size_t size,
                                         std::size_t max_args = 64) {
    FuzzCommandLine line;
    line.args.push_back(program);
    std::string current;
    for (std::size_t i = 0; i < size && line.args.size() < max_args; ++i) {
        if (data[i] == 0) {
            line.args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0 && line.args.size() < max_args) line.args.push_back(current);
    for (const std::string& a : line.args) line.argv.push_back(a.c_str());
    line.argv.push_back(nullptr);
    return line;
}
