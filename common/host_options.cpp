#include "host_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The ways users ask a POSIX program for help: --help, -h, and -? (which
// the shell passes on when quoted or when no file matches it).
bool help_word(const char* word) {
    return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 || std::strcmp(word, "-?") == 0;
}

}  // namespace

void host_options_handle(int argc, char** argv, const HostOptions& options) {
    if (argc != 2) return;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s (batkit)\n", options.name, BATKIT_VERSION);
        std::exit(0);
    }
    if (help_word(argv[1])) {
        std::printf("%s\n\nRun %s without arguments for its usage page on the PC screen, or see man %s.\n",
                    options.synopsis, options.name, options.name);
        std::exit(0);
    }
}
