// The input fields of "/npt" and "/erl" on the screen, and what their
// answers become: the variable INPUT of the calling shell, or the errorlevel.
#include <cctype>
#include <string>

#include "common/cursor.h"
#include "common/environment.h"
#include "common/screen.h"
#include "message/run.h"

namespace velk {

namespace {

constexpr uint8_t kLeftMarker = 0xAF;
constexpr uint8_t kRightMarker = 0xAE;

void bell_ring() { stdout_write("\a", 1); }

// Runs the field until Enter or Esc; the typed text stays in field.buffer
// (empty after Esc). The cursor shows only while the field is being edited.
void input_run(const MessageRun& run, InputField& field) {
    uint8_t row = static_cast<uint8_t>(run.input_row);
    uint16_t attr = static_cast<uint16_t>((run.plan.text_attr & 0xFF) << 8);
    screen_put_cell(row, static_cast<uint8_t>(field.first_column - 1), attr | kLeftMarker);
    screen_put_cell(row, static_cast<uint8_t>(field.limit), attr | kRightMarker);
    cursor_move(row, static_cast<uint8_t>(field.first_column));
    screen_put_cell(row, static_cast<uint8_t>(field.first_column), attr | ' ');
    cursor_show();
    for (;;) {
        InputEffect effect = input_field_key(field, idle_wait(true));
        if (effect.step != InputStep::kGoOn) break;
        if (effect.bell) bell_ring();
        if (effect.put_column >= 0)
            screen_put_cell(row, static_cast<uint8_t>(effect.put_column),
                            attr | static_cast<uint8_t>(effect.put_char));
        if (effect.space_column >= 0) screen_put_cell(row, static_cast<uint8_t>(effect.space_column), attr | ' ');
        if (effect.cursor_column >= 0) cursor_move(row, static_cast<uint8_t>(effect.cursor_column));
    }
    cursor_hide();
}

}  // namespace

int input_environment_result(const char* typed) {
    EnvironmentBlock block = find_parent_environment();
    while (*typed == ' ') ++typed;
    if (*typed == '\0') return 0;
    std::string assignment = "INPUT=";
    for (const char* c = typed; *c != '\0'; ++c)
        assignment += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    if (block.bytes == nullptr) {
        // No shell to hand INPUT to: the machine passes the text on instead.
        environment_hand_out("INPUT", assignment.c_str() + 6);
        return 0;
    }
    // The value is typed text, stored as it stands; the shell receives it
    // through the hand-off, never as code.
    set_variable(block.bytes, block.size, assignment.c_str());
    return 1;
}

int input_text(const MessageRun& run) {
    InputField field = input_field_text();
    input_run(run, field);
    return input_environment_result(field.buffer);
}

int input_number(const MessageRun& run) {
    InputField field = input_field_number();
    input_run(run, field);
    return result_from_number(field.buffer);
}

}  // namespace velk
