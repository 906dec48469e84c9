// Keys and timed waits through the BIOS.
#include "screen.h"

uint16_t key_poll() { return bios_key_ready() ? bios_key_read() : 0; }

uint16_t key_wait() { return bios_key_read(); }

void delay_us(uint16_t high, uint16_t low) { bios_wait_us(static_cast<uint32_t>(high) << 16 | low); }
