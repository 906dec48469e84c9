#include "line_reader.h"

#include "utf8_text.h"

namespace murlo {

namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kTab = 9;
constexpr int kEndOfFileMark = 26;
constexpr int kTabBlanks = 8;

// The cell of the character that begins with lead: its continuation bytes
// are taken with it; a byte that fits no sequence is the stand-in alone,
// and the byte that broke a sequence starts the next character.
uint8_t utf8_cell(LineStream& stream, int lead) {
    int length = utf8_sequence_length(static_cast<uint8_t>(lead));
    if (length == 1) return static_cast<uint8_t>(lead);
    if (length == 0) return kUtf8StandIn;
    uint8_t sequence[4] = {static_cast<uint8_t>(lead)};
    for (int k = 1; k < length; ++k) {
        int next = stream_peek(stream);
        if (next < 0 || (next & 0xC0) != 0x80) return kUtf8StandIn;
        sequence[k] = static_cast<uint8_t>(stream_get(stream));
    }
    return utf8_to_cell(sequence, length);
}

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
        text[length++] = static_cast<char>(stream.utf8 ? utf8_cell(stream, c) : c);
    }
    text[length] = '\0';
    return end;
}

}  // namespace murlo
