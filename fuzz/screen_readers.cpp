// Fuzzes the readers of screens that batkit png takes from outside: screen
// files and run reports (final screen and snaps). Whatever the bytes, the
// reader answers a screen or an error sentence, never both or neither.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/screen_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    int snap = data[0] % 4;  // the final screen or one of the first snaps
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    ScreenState state;
    std::string error;
    bool ok = kit::screen_source_read(bytes, snap, &state, &error);
    if (ok != error.empty()) std::abort();
    return 0;
}
