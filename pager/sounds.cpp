#include "sounds.h"

#include "platform/machine.h"

namespace murlo {

namespace {

constexpr uint16_t kQueueBytes = 5120;
constexpr uint8_t kTickRate = 1;  // 72.8 Hz, about 13.7 ms a tick

struct Note {
    uint16_t hz, ticks;
};
constexpr Note kRefusal[] = {{262, 3}, {349, 6}, {220, 9}};

// How long the refusal figure plays: its 18 ticks at 1193182 / 65536 * 4 Hz.
constexpr uint64_t kRefusalUs = 18ull * 65536 * 1'000'000 / (1193182ull * 4);

int g_kit_result = kSoundNoDevice;
bool g_sound_off = true;
// When the last refusal figure queued has played out (emulated time).
uint64_t g_refusal_ends_us = 0;

}  // namespace

void sounds_start() {
    g_kit_result = sound_start(kQueueBytes, kTickRate);
    g_sound_off = g_kit_result != kSoundStarted;
}

void sounds_stop() { sound_stop(); }

void sounds_toggle() {
    if (g_kit_result == kSoundStarted) g_sound_off = !g_sound_off;
}

bool sounds_on() { return !g_sound_off; }

void sounds_refuse() {
    if (g_sound_off) {
        stdout_write("\a", 1);
        return;
    }
    // A held key repeats faster than the figure plays: a refusal while
    // the last figure still plays adds nothing, so the sound stops when
    // the key is let go.
    uint64_t now = clock_now_us();
    if (now < g_refusal_ends_us) return;
    for (const Note& note : kRefusal) sound_note(note.hz, note.ticks);
    g_refusal_ends_us = now + kRefusalUs;
}

}  // namespace murlo
