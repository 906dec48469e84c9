// The backdrop behind the message window.
#include "common/screen.h"
#include "message/run.h"

namespace velk {

void backdrop_draw(const Plan& plan) {
    uint8_t attr = static_cast<uint8_t>(plan.backdrop_attr);
    if (!plan.backdrop_is_text) {
        screen_fill(attr, plan.fill_char);
    } else if (plan.backdrop_text.empty()) {
        // An empty text tiles as its separating blanks alone.
        screen_fill(attr, ' ');
    } else {
        screen_fill_text(plan.backdrop_text.c_str(), attr, static_cast<int>(plan.backdrop_text.size()));
    }
}

}  // namespace velk
