#include "host_options.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/standard_streams.h"

namespace {

[[noreturn]] void answer(const char* name, const std::string& text) {
    std::exit(standard_output_write(name, text) ? 0 : kOutputFailedStatus);
}

// "-?" reaches the program when it is quoted or when no file name matches it.
bool usage_word(const char* word) { return std::strcmp(word, "-h") == 0 || std::strcmp(word, "-?") == 0; }

}  // namespace

int host_options_handle(int argc, char** argv, const HostOptions& options) {
    standard_streams_reserve();
    if (argc != 2) return argc;
    std::string name = options.name;
    if (std::strcmp(argv[1], "--version") == 0) answer(options.name, name + " " + BATKIT_VERSION + " (batkit)\n");
    if (std::strcmp(argv[1], "--help") == 0)
        answer(options.name, std::string(options.synopsis) + "\n\nRun " + name +
                                 " without arguments (or with -h) for its usage page on the PC screen, or see man " +
                                 name + ".\n");
    if (usage_word(argv[1])) {
        argv[1] = nullptr;  // the program sees no arguments at all
        return 1;
    }
    return argc;
}
