/*
 * Hands the wait to the BIOS service, microseconds passed on unchanged.
 */
#include "delay.h"

#include "platform/machine.h"

void delay_us(uint32_t us) { bios_wait_us(us); }
