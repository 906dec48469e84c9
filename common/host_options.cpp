#include "host_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void host_options_handle(int argc, char** argv, const HostOptions& options) {
    if (argc != 2) return;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s (batkit)\n", options.name, BATKIT_VERSION);
        std::exit(0);
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s\n\nRun %s without arguments for its usage page on the PC screen, or see man %s.\n",
                    options.synopsis, options.name, options.name);
        std::exit(0);
    }
}
