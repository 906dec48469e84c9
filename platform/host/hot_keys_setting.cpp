// BATKIT_HOTKEYS: whether a program's function-key shortcuts start anything.
// Scripts that hand a menu to users who must not reach a shell or the host's
// utilities turn them off; the keys are then plain keys with no action.
#include <cstdlib>
#include <string>

#include "platform/machine.h"
#include "platform/host/setup_error.h"

bool machine_hot_keys_on() {
    const char* text = std::getenv("BATKIT_HOTKEYS");
    if (text == nullptr || *text == 0) return true;
    std::string value = text;
    if (value == "on") return true;
    if (value == "off") return false;
    setup_error("BATKIT_HOTKEYS: expected on or off, got \"" + value + "\"");
}
