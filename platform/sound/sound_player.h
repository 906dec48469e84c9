// The kit's note queue and what its timer interrupt does at each tick,
// apart from any clock or device: the emulated-time voice and the audio
// thread each drive one SoundPlayer tick by tick.
//
// A note begins at a tick and sounds for its number of ticks; the next note
// begins at the tick its predecessor ends, so notes follow with no gap. A
// note of 0 ticks is held until another note is waiting. Emptying the queue
// drops what has not begun and ends the sounding note at the next tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

struct SoundEntry {
    bool sweep;
    uint16_t hz;       // a note's frequency, a sweep's first frequency
    uint16_t ticks;    // a note's length (0: held)
    int16_t step_hz;   // sweep only
    uint16_t count;    // sweep only: notes in one run
    uint16_t repeats;  // sweep only: runs
};

struct SoundPlayer {
    std::deque<SoundEntry> queue;
    std::size_t capacity = 0;  // places
    std::size_t used = 0;

    // The entry sounding now.
    bool active = false;
    bool cut = false;          // the queue was emptied: end at the next tick
    SoundEntry current{};
    uint32_t remaining = 0;    // ticks left of a note
    uint32_t sweep_index = 0;  // note of a sweep sounding now
    uint16_t hz = 0;           // the speaker's frequency now (0: silent)
};

// The note that began at a tick, for the log.
struct SoundStart {
    bool began;
    uint16_t hz;
    uint16_t ticks;
};

void sound_player_reset(SoundPlayer& player, std::size_t capacity_places);

// False when the queue has no room for the entry (it is then dropped).
bool sound_player_note(SoundPlayer& player, uint16_t hz, uint16_t ticks);
bool sound_player_sweep(SoundPlayer& player, uint16_t start_hz, int16_t step_hz, uint16_t count, uint16_t repeats);
void sound_player_empty(SoundPlayer& player);

// One timer tick. player.hz is then the speaker's frequency until the next.
SoundStart sound_player_tick(SoundPlayer& player);

// The pitch the speaker really makes for a note: the timer divides
// 1193182 Hz by a 16-bit count, so below 19 Hz it makes its lowest pitch.
double sound_speaker_hz(uint16_t hz);

// A square wave generator that keeps its phase across note changes.
struct SquareWave {
    double phase = 0;  // 0..1 within a period
};

// Writes `frames` mono samples of the given pitch (0: silence).
void square_wave_render(SquareWave& wave, double hz, unsigned sample_rate, int16_t* out, std::size_t frames);
