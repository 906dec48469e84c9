// Window geometry of the message window: width from the longest line,
// height from the line count and the prompt kind, centred on the screen.
// Halving is an arithmetic right shift (towards minus infinity), so a window
// wider than the screen gets a negative left column and fails the check.
#include <algorithm>

#include "message/velk.h"

namespace velk {

namespace {
constexpr int kLastRow = 23;       // the bottom frame line may not pass it
constexpr int kLastColumn = 76;    // nor the right frame line this column (the shadow needs two more)
constexpr int kTextInputWidth = 67;
constexpr int kNumberInputWidth = 25;
}  // namespace

MessageLayout layout_compute(int longest_line, int line_count, int prompt_kind) {
    MessageLayout layout{};
    layout.width = std::max(longest_line, kPromptWidth) + 3;
    switch (prompt_kind) {
    case kPromptYesNo:
        layout.height = line_count + 2;
        break;
    case kPromptText:
        layout.width = std::max(layout.width, kTextInputWidth);
        layout.height = line_count + 6;
        break;
    case kPromptNumber:
        layout.width = std::max(layout.width, kNumberInputWidth);
        layout.height = line_count + 6;
        break;
    default:
        layout.height = line_count + 4;
        break;
    }
    layout.left = (79 - layout.width) >> 1;
    layout.top = (24 - layout.height) >> 1;
    layout.right = layout.left + layout.width;
    layout.bottom = layout.top + layout.height;
    layout.fits = layout.bottom <= kLastRow && layout.right <= kLastColumn;
    return layout;
}

MessageLayout layout_for_lines(const std::vector<std::string>& lines, int prompt_kind) {
    int longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, static_cast<int>(line.size()));
    return layout_compute(longest, static_cast<int>(lines.size()), prompt_kind);
}

int layout_center_column(int width, int length) { return ((width - length) >> 1) + 1; }

}  // namespace velk
