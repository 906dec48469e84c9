// The mouse: the six driver functions the programs use, as thin calls of
// the machine's driver. Nothing is cached here; whether a mouse is in use
// is the caller's business. Call mouse_reset first, once, and the others
// only when it answered something other than -1.
#pragma once

#include <cstdint>

// Driver function 0: the number of buttons, or -1 when there is no driver.
int mouse_reset();
// Function 1: shows the pointer (one show undoes one hide).
void mouse_show();
// Function 2: removes the pointer.
void mouse_hide();
// Function 3: the buttons (bit 0 left, 1 right, 2 middle) and the position
// in driver units (a text cell is 8 x 8).
uint16_t mouse_state(uint16_t* x, uint16_t* y);
// Function 4: moves the pointer.
void mouse_move(uint16_t x, uint16_t y);
// Function 0Ah: the text pointer; type 0 shows (cell AND screen_mask) XOR
// pointer_mask over the cell under it.
void mouse_text_pointer(uint16_t type, uint16_t screen_mask, uint16_t pointer_mask);
