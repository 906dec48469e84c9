// The console host's interfaces take bytes from programs it does not
// control: read-back requests from any client of its socket, answers that
// a client reads back, and the inner program's output, where the host
// watches for terminal modes to pass on. None may read or write outside
// its buffers; an answer that parses encodes back to the same bytes; the
// modes passed on are always switched off again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/host/mode_pass.h"
#include "platform/terminal/readback_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readback_host_request_parse(bytes);

    HostScreen screen;
    if (readback_host_answer_parse(data, size, &screen) &&
        readback_host_answer_encode(screen) != bytes)
        std::abort();

    // The output in two writes split anywhere, as the pty hands it over.
    ModePass pass;
    std::string outer;
    std::size_t split = size > 0 ? data[0] % (size + 1) : 0;
    mode_pass_scan(&pass, bytes.data(), split, &outer);
    mode_pass_scan(&pass, bytes.data() + split, size - split, &outer);
    std::string reset;
    mode_pass_reset(&pass, &reset);
    if (pass.on != 0) std::abort();
    return 0;
}
