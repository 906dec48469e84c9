// Finding a cursor position report among the bytes read from the terminal.
#include "cursor_report.h"

namespace {

// Takes at most five digits, so v stays within 99999; a sixth is left unread, and the caller's
// test for ; or R then fails on it.
bool digits(const std::string& text, std::size_t& at, int* value) {
    std::size_t start = at;
    int v = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 5) v = v * 10 + (text[at++] - '0');
    *value = v;
    return at > start;
}

}  // namespace

std::optional<CursorReport> cursor_report_take(std::string& bytes) {
    for (std::size_t start = bytes.find("\x1b["); start != std::string::npos; start = bytes.find("\x1b[", start + 1)) {
        std::size_t at = start + 2;
        int row = 0, col = 0;
        if (!digits(bytes, at, &row) || at >= bytes.size() || bytes[at] != ';') continue;
        ++at;
        if (!digits(bytes, at, &col) || at >= bytes.size() || bytes[at] != 'R') continue;
        bytes.erase(start, at + 1 - start);
        // The report counts from 1, so "ESC [ 5 ; 10 R" gives row 4, col 9; a reported 0 stays 0
        // instead of becoming -1.
        return CursorReport{row > 0 ? row - 1 : 0, col > 0 ? col - 1 : 0};
    }
    return std::nullopt;
}
