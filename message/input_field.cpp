// Editing in the one-line input fields of "/npt" and "/erl": which keys are
// taken, where characters go and where the cursor stands. The screen side
// (input.cpp) follows the InputEffect each key returns.
#include "message/velk.h"
#include "platform/machine.h"

namespace velk {

namespace {
InputField input_field_make(int first_column, int limit, char lowest, char highest) {
    InputField field{};
    field.first_column = first_column;
    field.limit = limit;
    field.lowest = lowest;
    field.highest = highest;
    field.column = first_column;
    field.position = 0;
    return field;
}
}  // namespace

InputField input_field_text() { return input_field_make(8, 72, 0x20, 0x7D); }
InputField input_field_number() { return input_field_make(39, 42, '0', '9'); }

InputEffect input_field_key(InputField& field, uint16_t key) {
    InputEffect effect;
    if (key == kKeyEsc) {
        field.buffer[0] = '\0';
        effect.step = InputStep::kAborted;
        return effect;
    }
    if (key == kKeyEnter) {
        field.buffer[field.position] = '\0';
        effect.step = InputStep::kDone;
        return effect;
    }
    if (key == kKeyBackspace) {
        if (field.column > field.first_column) {
            --field.column;
            --field.position;
            effect.put_column = field.column;
            effect.put_char = ' ';
            effect.cursor_column = field.column;
        } else {
            effect.bell = true;
        }
        return effect;
    }
    char c = static_cast<char>(key & 0xFF);
    if (field.column >= field.limit || c < field.lowest || c > field.highest) {
        effect.bell = true;
        return effect;
    }
    field.buffer[field.position++] = c;
    effect.put_column = field.column++;
    effect.put_char = c;
    if (field.column < field.limit) {
        effect.space_column = field.column;
        effect.cursor_column = field.column;
    }
    return effect;
}

}  // namespace velk
