// The mouse reset, straight through the machine's driver service.
#include "info/mouse.h"

#include "platform/machine.h"

namespace garnovel {

int mouse_presence() { return mouse_driver_reset(); }

}  // namespace garnovel
