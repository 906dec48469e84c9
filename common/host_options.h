// The options every command-line tool on the host answers, handled before
// the PC machine starts: "--help" prints a short synopsis to standard
// output and "--version" the version of the kit (the project version, one
// for all programs); neither touches the screen. "-h" and "-?", the help
// words users type out of habit, call up the program's usage page, as
// starting it without arguments does. Anything else is left to the
// program's own DOS-style parsing.
#pragma once

struct HostOptions {
    const char* name;      // "fenk"
    const char* synopsis;  // a few lines: usage forms and the main options
};

// Exits with status 0 after answering --help or --version (as the only
// argument), or 125 when the answer could not be written (the reason on
// standard error). Otherwise answers the argument count the program goes
// on with: 1 (no arguments: the usage page) for a lone "-h" or "-?", argc
// for anything else. Holds closed standard streams first (standard_streams.h).
int host_options_handle(int argc, char** argv, const HostOptions& options);
