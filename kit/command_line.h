// The command line of batkit, the kit's own command: a pure decision of
// what to do, with no files touched.
//
//   batkit --help | --version | help [COMMAND]
//   batkit png [--snap N] [--scale N] [--font FILE] INPUT [OUTPUT]
//   batkit run [--record FILE.cast] [--png FILE] SCRIPT [ARGUMENTS...]
//   batkit shell [--record FILE.cast] [--png FILE] [SHELL]
#pragma once

#include <string>
#include <vector>

namespace kit {

enum class Action {
    kHelp,        // the command's synopsis on standard output
    kVersion,
    kPngHelp,     // batkit help png, batkit png --help
    kPng,
    kHostHelp,    // batkit help run|shell, batkit run|shell --help
    kHost,        // batkit run, batkit shell
    kUsageError,  // error text, then status 2
};

struct PngOptions {
    std::string input;           // a path, or "-" for standard input
    std::string output = "-";    // a path, or "-" for standard output
    std::string font;            // "" for the default font
    int snap = 0;                // 0: the final screen; N: the Nth snap
    int scale = 1;
};

struct HostOptions {
    bool shell = false;              // batkit shell: an interactive shell
    std::vector<std::string> argv;   // the script and its arguments, or the shell (none: $SHELL)
    std::string record;              // an asciicast file to write, "" for none
    std::string png;                 // a PNG of the final screen to write, "" for none
};

struct Plan {
    Action action = Action::kHelp;
    PngOptions png;
    HostOptions host;
    std::string error;
};

inline constexpr int kMaxScale = 8;

Plan command_line_decide(int argc, const char* const* argv);

}  // namespace kit
