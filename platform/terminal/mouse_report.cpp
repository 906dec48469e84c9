// Decoding xterm SGR mouse reports into the mouse driver's position and buttons.
#include "platform/terminal/mouse_report.h"

#include <algorithm>

namespace {

// Reads a decimal number up to `stop`; false for anything else or for
// numbers past any screen.
bool number_read(std::string_view text, std::size_t& at, char stop, unsigned* value) {
    std::size_t start = at;
    unsigned v = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6) v = v * 10 + static_cast<unsigned>(text[at++] - '0');
    if (at == start || at >= text.size() || text[at] != stop) return false;
    ++at;
    *value = v;
    return true;
}

// xterm's button numbers 0 left, 1 middle, 2 right as driver bits.
constexpr uint16_t kButtonBits[3] = {0x1, 0x4, 0x2};

}  // namespace

std::optional<MouseReport> mouse_report_decode(std::string_view bytes, uint16_t held) {
    if (bytes.size() < 9 || bytes.substr(0, 3) != "\x1b[<") return std::nullopt;
    char final = bytes.back();
    if (final != 'M' && final != 'm') return std::nullopt;
    std::string_view body = bytes.substr(3);
    std::size_t at = 0;
    unsigned code = 0, col = 0, row = 0;
    if (!number_read(body, at, ';', &code) || !number_read(body, at, ';', &col) ||
        !number_read(body, at, final, &row) || at != body.size())
        return std::nullopt;
    MouseReport report;
    report.x = static_cast<uint16_t>(std::clamp<unsigned>(col == 0 ? 0 : col - 1, 0, 79) * 8);
    report.y = static_cast<uint16_t>(std::clamp<unsigned>(row == 0 ? 0 : row - 1, 0, 24) * 8);
    report.buttons = held;
    bool wheel = (code & 64) != 0;
    bool motion = (code & 32) != 0;
    unsigned button = code & 3;
    if (wheel) return report;
    if (button == 3) {  // motion with no button held
        report.buttons = 0;
        return report;
    }
    if (final == 'm') report.buttons = static_cast<uint16_t>(held & ~kButtonBits[button]);
    else if (!motion) report.buttons = static_cast<uint16_t>(held | kButtonBits[button]);
    return report;
}
