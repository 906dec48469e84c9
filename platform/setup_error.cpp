/*
 * Prints the message after the program's name on standard error, then exits with status 125.
 */
#include "setup_error.h"

#include <cstdio>
#include <cstdlib>

#include "platform/machine.h"

void setup_error(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", machine_program_name(), message.c_str());
    std::exit(125);
}
