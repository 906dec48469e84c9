// The INT 33h mouse driver's state, for the backends: what feeds it (pointer
// reports from the terminal, pointer events of a key script) and what the
// terminal shows of it (the software text pointer over one cell).
#pragma once

#include <cstdint>

// A pointer report from the terminal: position in driver units, buttons held.
void mouse_driver_report(uint16_t x, uint16_t y, uint16_t buttons);

// Key-script pointer events: a move to (row, col), or a click there with
// button 0 left, 1 right, 2 middle. Every scripted state (the move, the
// click's press, its release) is seen by the program's next mouse state
// call: the next one waits for that look.
void mouse_driver_script_move(int row, int col);
void mouse_driver_script_click(int row, int col, int button);
// A key look begins: a scripted button held and seen is let go.
void mouse_driver_script_look();
// The next event of the script may come: a pointer event once the last
// scripted state has been seen, a key once the last move or press has
// (a release may be seen with the key); always when the program does not
// use the mouse or has not looked within a grace time. ready_at: the
// emulated time from which it may.
bool mouse_driver_script_ready(bool pointer_event);
uint64_t mouse_driver_script_ready_at(bool pointer_event);

// Applies the text pointer to the cell under it in a copy of page 0
// (4000 bytes) when the pointer is shown; video memory keeps the cell.
void mouse_driver_overlay(uint8_t* cells);
// What the overlay draws, as one number (0: nothing): equal numbers, the
// same pointer on the screen.
uint64_t mouse_driver_overlay_look();

// Back to power-on (tests): no reset done, pointer hidden.
void mouse_driver_power_on();
