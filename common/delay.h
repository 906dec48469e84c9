// Timed waits through the BIOS (INT 15h function 86h).
#pragma once

#include <cstdint>

// Waits `us` microseconds of emulated time.
void delay_us(uint32_t us);

// Waits `us` microseconds of emulated time; on the terminal a key that
// arrives meanwhile cuts the real wait short, so the caller's next key
// look answers at once. For loops that draw between their key looks.
void delay_us_or_key(uint32_t us);
