#include "line_reader.h"

namespace murlo {

namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kTab = 9;
constexpr int kEndOfFileMark = 26;
constexpr int kTabBlanks = 8;

}  // namespace

bool line_read(LineStream& stream, char* text) {
    int length = 0;
    bool end = false;
    while (length < kLineChars) {
        int c = stream_get(stream);
        if (c < 0 || c == kEndOfFileMark) {
            end = true;
            break;
        }
        if (c == kCarriageReturn) continue;
        if (c == kLineFeed) break;
        if (c == kTab) {
            for (int i = 0; i < kTabBlanks && length < kLineChars; ++i) text[length++] = ' ';
            continue;
        }
        text[length++] = static_cast<char>(c);
    }
    text[length] = '\0';
    return end;
}

}  // namespace murlo
