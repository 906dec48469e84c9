// Texts the information pages show: clock, date, numbers with commas and
// the pieces of long environment strings.
#include <cstdio>

#include "message/velk.h"

namespace velk {

std::string info_time_text(int hour12, int minute, int second, bool afternoon) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d:%02d%s", hour12 % 100, minute % 100, second % 100,
                  afternoon ? "pm" : "am");
    return text;
}

std::string info_date_text(int month, int day, int year) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month % 100, day % 100, year % 10000);
    return text;
}

std::string info_number_commas(uint64_t value) {
    std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

namespace {
constexpr std::size_t kPieceSpan = 70;      // a piece without a break is this long
constexpr std::size_t kBreakLowest = 55;    // break characters are looked for from start + 70 down to here

bool piece_break(char c) { return c == ' ' || c == ':' || c == ';' || c == '\\'; }
}  // namespace

std::vector<std::string> info_split_pieces(const std::string& text, int slots_left) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size() && static_cast<int>(pieces.size()) < slots_left) {
        std::size_t length;
        if (start + kPieceSpan > text.size()) {
            length = text.size() - start;
        } else {
            length = kPieceSpan;
            for (std::size_t at = start + kPieceSpan; at >= start + kBreakLowest; --at) {
                if (piece_break(text[at])) {
                    length = at - start + 1;
                    break;
                }
            }
        }
        pieces.push_back(text.substr(start, length));
        start += length;
    }
    return pieces;
}

}  // namespace velk
