// "/prtsc": a shaded bar sweeps down the screen and back up, one row a
// timer tick, over a black-on-grey copy of the screen; then the screen is
// put back exactly and printed through the BIOS print screen.
#pragma once

namespace skeldon {

// The whole effect and the print-out; the screen ends as it began.
void print_screen();

// Waits for the BIOS tick count to move on by one tick (about 55 ms),
// across midnight too.
void print_screen_tick_wait();

}  // namespace skeldon
