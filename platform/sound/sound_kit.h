// The sound kit's place in the run: configured at machine start, stopped
// (speaker silent, device released, log into the report) on every way out.
#pragma once

#include <string>

// Reads BATKIT_SOUND (unset/on, off, alsa:DEVICE, wav:FILE). Answers an error text for
// a value it does not know, else "".
std::string sound_kit_configure(bool virtual_machine);

// Stops the kit if it runs and puts the notes played into the report.
void sound_kit_finish();
