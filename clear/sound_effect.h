// FENK's six effects with sound. Each starts the sound kit, queues its
// notes (the kit plays them while the picture goes on) and leaves every
// cell a blank in the clearing attribute `attr`.
#pragma once

#include <cstdint>

namespace fenk {

void effect_split(uint8_t attr);      // "/splt": the halves slide out sideways from the middle
void effect_tunnel(uint8_t attr);     // "/tnl": line rings spiral inwards, twice, then cleared
void effect_diagonal(uint8_t attr);   // "/diag": columns start falling one after the other
void effect_strange(uint8_t attr);    // "/wbs": inverted colours, screens of line crossings, sweeps
void effect_block_out(uint8_t attr);  // "/blko": sixteen blocks cleared one by one with tones
void effect_beep(uint8_t attr);       // "/beep": two tones, the screen cleared at once

// Set once an effect has started the kit; the run stops the kit at its end.
bool sound_effect_started();

}  // namespace fenk
