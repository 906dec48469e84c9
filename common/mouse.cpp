// The mouse functions over the machine's INT 33h driver.
#include "common/mouse.h"

#include "platform/frame_path.h"
#include "platform/machine.h"

int mouse_reset() { return mouse_driver_reset(); }
void mouse_show() { mouse_driver_show(); }
void mouse_hide() { mouse_driver_hide(); }
// The buttons are the result, and the position comes back through x and y.
BATKIT_FRAME_PATH uint16_t mouse_state(uint16_t* x, uint16_t* y) { return mouse_driver_state(x, y); }
void mouse_move(uint16_t x, uint16_t y) { mouse_driver_move(x, y); }
// With 0xFFFF and 0x7700, cell 0x0741 shows as 0x7041: same character, colours swapped.
void mouse_text_pointer(uint16_t type, uint16_t screen_mask, uint16_t pointer_mask) {
    mouse_driver_text_pointer(type, screen_mask, pointer_mask);
}
