// FENK's usage page and its incorrect-use screen. Both end the program.
#pragma once

#include <cstdint>

namespace fenk {

// The usage page, cleared to blanks in `attr`.
[[noreturn]] void usage_show(uint8_t attr);

// "Incorrect Use" on a grey screen, a key, then the usage page in `attr`.
[[noreturn]] void usage_incorrect(uint8_t attr);

}  // namespace fenk
