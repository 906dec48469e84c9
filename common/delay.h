// Timed waits through the BIOS (INT 15h function 86h).
#pragma once

#include <cstdint>

// Waits `us` microseconds of emulated time.
void delay_us(uint32_t us);
