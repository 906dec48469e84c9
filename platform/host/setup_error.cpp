#include "platform/host/setup_error.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host/message_text.h"
#include "platform/pc/pc.h"

void setup_error(const std::string& message) {
    if (pc().backend) pc().backend->finish(false);  // the terminal may be in the machine's mode already
    std::fprintf(stderr, "%s: %s\n", machine_program_name(), message_safe(message).c_str());
    std::exit(125);
}
