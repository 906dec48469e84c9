// Positions in the message cycle and the characters of a line drawn from one.
#include "cycle.h"

namespace pellivan {

int cycle_forward(int position, int length) { return position >= length ? 0 : position + 1; }

int cycle_backward(int position, int length) { return position <= 0 ? length : position - 1; }

std::string cycle_text(const std::string& message, int position, int count) {
    int length = static_cast<int>(message.size());
    std::string text(static_cast<std::size_t>(count), '\0');
    for (int i = 0; i < count; ++i) {
        if (position < length) text[static_cast<std::size_t>(i)] = message[static_cast<std::size_t>(position)];
        position = cycle_forward(position, length);
    }
    return text;
}

}  // namespace pellivan
