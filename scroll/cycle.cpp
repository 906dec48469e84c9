// Positions in the message cycle and the characters of a line drawn from one.
#include "cycle.h"

#include <algorithm>
#include <cstring>

#include "platform/frame_path.h"

namespace pellivan {

BATKIT_FRAME_PATH int cycle_forward(int position, int length) { return position >= length ? 0 : position + 1; }

BATKIT_FRAME_PATH int cycle_backward(int position, int length) { return position <= 0 ? length : position - 1; }

// The cycle is the message and a '\0' after it: copied a stretch at a time.
BATKIT_FRAME_PATH void cycle_text(const std::string& message, int position, int count, char* out) {
    int length = static_cast<int>(message.size());
    while (count > 0) {
        if (position >= length) {
            *out++ = '\0';
            --count;
            position = 0;
            continue;
        }
        int stretch = std::min(count, length - position);
        std::memcpy(out, message.data() + position, static_cast<std::size_t>(stretch));
        out += stretch, count -= stretch, position += stretch;
    }
}

}  // namespace pellivan
