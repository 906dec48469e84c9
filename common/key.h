// Keys through the BIOS keyboard services.
#pragma once

#include <cstdint>

uint16_t key_poll();   // the waiting key word (taken), or 0 at once
uint16_t key_wait();   // waits for a key and takes it
