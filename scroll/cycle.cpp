// Positions in the message cycle and the characters of a line drawn from one.
#include "cycle.h"

#include "platform/frame_path.h"

namespace pellivan {

BATKIT_FRAME_PATH int cycle_forward(int position, int length) { return position >= length ? 0 : position + 1; }

BATKIT_FRAME_PATH int cycle_backward(int position, int length) { return position <= 0 ? length : position - 1; }

BATKIT_FRAME_PATH void cycle_text(const std::string& message, int position, int count, char* out) {
    int length = static_cast<int>(message.size());
    for (int i = 0; i < count; ++i) {
        out[i] = position < length ? message[static_cast<std::size_t>(position)] : '\0';
        position = cycle_forward(position, length);
    }
}

}  // namespace pellivan
