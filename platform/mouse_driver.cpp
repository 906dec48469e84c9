// The INT 33h mouse driver. Until a backend supplies a pointing device the
// machine has no driver: reset answers -1 and the other functions, which
// callers may only use after a successful reset, do nothing.
#include "platform/machine.h"

int mouse_driver_reset() { return -1; }
void mouse_driver_show() {}
void mouse_driver_hide() {}
uint16_t mouse_driver_state(uint16_t* x, uint16_t* y) {
    *x = 0;
    *y = 0;
    return 0;
}
void mouse_driver_move(uint16_t, uint16_t) {}
void mouse_driver_text_pointer(uint16_t, uint16_t, uint16_t) {}
