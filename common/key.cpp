// Keys through the BIOS keyboard services.
#include "key.h"

#include "platform/frame_path.h"
#include "platform/machine.h"

BATKIT_FRAME_PATH uint16_t key_poll() { return bios_key_ready() ? bios_key_read() : 0; }

uint16_t key_wait() { return bios_key_read(); }
