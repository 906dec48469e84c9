// The two options every command-line tool on the host answers, handled
// before the PC machine starts so they never touch the screen:
// "--help" (or "-h", or "-?") prints a short synopsis to standard output,
// "--version" the
// version of the kit (the project version, one for all programs).
// Anything else is left to the program's own DOS-style parsing.
#pragma once

struct HostOptions {
    const char* name;      // "fenk"
    const char* synopsis;  // a few lines: usage forms and the main options
};

// Exits with status 0 after answering --help, -h, -? or --version (as the only
// argument); returns otherwise.
void host_options_handle(int argc, char** argv, const HostOptions& options);
