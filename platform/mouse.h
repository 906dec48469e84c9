// The INT 33h mouse driver's state, for the backends: what feeds it (pointer
// reports from the terminal, pointer events of a key script) and what the
// terminal shows of it (the software text pointer over one cell).
#pragma once

#include <cstdint>

// A pointer report from the terminal: position in driver units, buttons held.
void mouse_driver_report(uint16_t x, uint16_t y, uint16_t buttons);

// Key-script pointer events: a move to (row, col), or a click there with
// button 0 left, 1 right, 2 middle, held for one key look.
void mouse_driver_script_move(int row, int col);
void mouse_driver_script_click(int row, int col, int button);
// A key look begins: a scripted button held since the last look is let go.
void mouse_driver_script_look();

// Applies the text pointer to the cell under it in a copy of page 0
// (4000 bytes) when the pointer is shown; video memory keeps the cell.
void mouse_driver_overlay(uint8_t* cells);

// Back to power-on (tests): no reset done, pointer hidden.
void mouse_driver_power_on();
