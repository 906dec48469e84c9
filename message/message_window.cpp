// The message window: frame and shadow, the lines centred one per row, and
// the prompt of the prompt kind below them.
//
// Window rows: lines at 1 .. c; the key prompt at c + 2 and c + 3, the
// question at c + 1. Input windows keep window row c + 1 empty and put the
// field, its underline and its two help lines on the screen rows below at
// fixed screen columns.
#include <cstring>

#include "common/screen.h"
#include "message/run.h"

namespace velk {

namespace {

constexpr char kPressAnyKey[] = "Press Any Key";
constexpr char kToContinue[] = "To Continue..";
constexpr char kYesNo[] = "(y/n)?";
constexpr char kPressReturn[] = "Press Return When Done";
constexpr char kEscAborts[] = "ESC Key Aborts";

void prompt_key(const MessageRun& run, int count, uint8_t attr) {
    int col = layout_center_column(run.width, kPromptWidth);
    window_put_count(run.window, count + 2, col, kPressAnyKey, attr, kPromptWidth);
    window_put_count(run.window, count + 3, col, kToContinue, attr, kPromptWidth);
}

void prompt_input(const MessageRun& run, int kind, uint8_t attr) {
    uint8_t row = static_cast<uint8_t>(run.input_row);
    static const std::string kTextLine(64, '~');
    if (kind == kPromptText) screen_put_count(row + 1, 8, 64, kTextLine.c_str(), attr);
    else screen_put_count(row + 1, 39, 3, kTextLine.c_str(), attr);
    screen_put_count(row + 2, 29, 22, kPressReturn, attr);
    screen_put_count(row + 3, 33, 14, kEscAborts, attr);
}

}  // namespace

void message_window_draw(MessageRun& run, const MessageLayout& layout) {
    const Plan& plan = run.plan;
    run.window = WindowFrame{static_cast<int16_t>(layout.top), static_cast<int16_t>(layout.left),
                             static_cast<int16_t>(layout.bottom), static_cast<int16_t>(layout.right), 0,
                             plan.window_attr};
    run.width = layout.width;
    window_draw(run.window);

    uint8_t attr = static_cast<uint8_t>(plan.text_attr);
    int count = static_cast<int>(plan.lines.size());
    for (int i = 0; i < count; ++i) {
        const std::string& line = plan.lines[static_cast<std::size_t>(i)];
        window_put_text(run.window, i + 1, layout_center_column(run.width, static_cast<int>(line.size())),
                        line.c_str(), attr);
    }
    switch (plan.prompt_kind) {
    case kPromptYesNo:
        window_put_count(run.window, count + 1, layout_center_column(run.width, 6), kYesNo, attr, 6);
        break;
    case kPromptText:
    case kPromptNumber:
        run.input_row = layout.top + count + 2;
        prompt_input(run, plan.prompt_kind, attr);
        break;
    default:
        prompt_key(run, count, attr);
        break;
    }
}

}  // namespace velk
