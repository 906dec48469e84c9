// Recordings on the virtual PC: the frames the terminal renderer would send
// (exact VGA colours, an 80 x 25 terminal), at the emulated frame
// boundaries (1/60 s) and presents where the terminal backend sends them,
// timed by the emulated clock. Nothing happens without BATKIT_RECORD.
#pragma once

#include <cstdint>

void virtual_recording_start();
void virtual_recording_time(uint64_t now_us);
void virtual_recording_present(uint64_t now_us);
// The renderer's last words (when it painted anything), then the file is closed.
void virtual_recording_finish(uint64_t now_us);
