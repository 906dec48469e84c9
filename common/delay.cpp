#include "delay.h"

#include "platform/frame_path.h"
#include "platform/machine.h"

void delay_us(uint32_t us) { bios_wait_us(us); }
BATKIT_FRAME_PATH void delay_us_or_key(uint32_t us) { bios_wait_us_or_key(us); }
