// The host's audio device for the kit: ALSA's default device, which is the
// desktop's sound server (PipeWire or PulseAudio) where one runs and the
// sound card otherwise. An audio thread pulls samples from `render` until
// the device is closed. No library message ever reaches the terminal.
#pragma once

#include <cstddef>
#include <cstdint>

using AudioRender = void (*)(int16_t* out, std::size_t frames);

// Opens the ALSA device (normally "default") and starts the audio thread;
// false when there is no such device (nothing is printed).
bool audio_device_open(const char* device, unsigned sample_rate, AudioRender render);

// Stops the thread, silences at once and releases the device.
void audio_device_close();
