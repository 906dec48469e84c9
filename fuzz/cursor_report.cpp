// Fuzzes the reading of the terminal's cursor position report: any bytes,
// read a byte at a time as at start. It must never crash, and a report it
// finds must be the exact tail of the bytes with numbers in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/terminal/tty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        bytes += static_cast<char>(data[i]);
        int row = -1, col = -1;
        std::size_t length = tty_cursor_report_at_end(bytes, &row, &col);
        if (length == 0) continue;
        if (length > bytes.size() || bytes.compare(bytes.size() - length, 2, "\x1b[") != 0 || bytes.back() != 'R')
            std::abort();
        if (row < 0 || row > 99999 || col < 0 || col > 99999) std::abort();
    }
    return 0;
}
