// Whether a mouse driver is there, as the driver's reset answers it.
#pragma once

namespace garnovel {

// The number of buttons the driver reports, or -1 when there is no driver
// (or one that reports 0xFFFF buttons).
int mouse_presence();

}  // namespace garnovel
