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

int g_kit_result = kSoundNoDevice;
bool g_sound_off = true;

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
    for (const Note& note : kRefusal) sound_note(note.hz, note.ticks);
}

}  // namespace murlo
