// The clearing effects of FENK. Each leaves every cell a blank (character
// 32) in the clearing attribute `attr`; none reads the keyboard.
#pragma once

#include <cstdint>

namespace fenk {

void effect_pull_horizontal(uint8_t attr);  // "/hz": rows slide out left and right in turn
void effect_pull_vertical(uint8_t attr);    // "/vt": columns slide out up and down in turn
void effect_scroll_in(uint8_t attr);        // "/in": both halves scroll towards the middle
void effect_scroll_out(uint8_t attr);       // "/out": both halves scroll away from the middle
void effect_wipe_left(uint8_t attr);        // "/wl": columns cleared from column 79 to 0
void effect_wipe_right(uint8_t attr);       // "/wr": columns cleared from column 0 to 79
void effect_wipe_down(uint8_t attr);        // "/wd": rows cleared from row 0 to 24
void effect_wipe_up(uint8_t attr);          // "/wu": rows cleared from row 24 to 0

// Clears rows top..bottom, columns left..right inclusive at once ("/prt").
void effect_clear_rect(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attr);

}  // namespace fenk
