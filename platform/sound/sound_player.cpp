/*
 * Turns a bounded queue of notes and sweeps into one speaker frequency per timer tick, and a
 * frequency into samples. Entries wait until a tick finds nothing left sounding and begins the
 * next one; callers then pass the player's hz through sound_speaker_hz to square_wave_render.
 * Reset must come first, since a capacity of 0 refuses every entry. Nothing here locks, so a
 * player shared between threads needs its caller's mutex.
 */
#include "platform/sound/sound_player.h"

namespace {

constexpr double kTimerHz = 1193182.0;
constexpr int16_t kAmplitude = 6000;  // well below full scale: a speaker, not an alarm

// Each repeat starts again from the first pitch: 1000 Hz with step 100 and count 3 gives 1000,
// 1100, 1200, 1000. The count must not be 0 here; begin_next skips such sweeps.
uint16_t sweep_note_hz(const SoundEntry& sweep, uint32_t index) {
    // 16-bit arithmetic as the kit's own.
    return static_cast<uint16_t>(sweep.hz + static_cast<int>(index % sweep.count) * sweep.step_hz);
}

// Takes the next entry that has anything to play and begins it.
SoundStart begin_next(SoundPlayer& p) {
    while (!p.queue.empty()) {
        SoundEntry e = p.queue.front();
        p.queue.pop_front();
        // Gives back exactly the places that sound_player_note or sound_player_sweep charged; a
        // mismatch would make the unsigned count drift or wrap.
        p.used -= e.sweep ? e.count + 2u : 1u;
        p.current = e;
        p.cut = false;
        if (e.sweep) {
            if (e.count == 0 || e.repeats == 0) continue;
            p.active = true;
            p.sweep_index = 0;
            p.hz = sweep_note_hz(e, 0);
            return {true, p.hz, 1};
        }
        p.active = true;
        p.remaining = e.ticks;
        p.hz = e.hz;
        return {true, e.hz, e.ticks};
    }
    p.active = false;
    p.hz = 0;
    return {false, 0, 0};
}

}  // namespace

void sound_player_reset(SoundPlayer& p, std::size_t capacity_places) {
    p = SoundPlayer{};
    p.capacity = capacity_places;
}

bool sound_player_note(SoundPlayer& p, uint16_t hz, uint16_t ticks) {
    if (p.used + 1 > p.capacity) return false;
    p.queue.push_back({false, hz, ticks, 0, 0, 0});
    p.used += 1;
    return true;
}

bool sound_player_sweep(SoundPlayer& p, uint16_t start_hz, int16_t step_hz, uint16_t count, uint16_t repeats) {
    std::size_t places = count + 2u;
    if (p.used + places > p.capacity) return false;
    p.queue.push_back({true, start_hz, 1, step_hz, count, repeats});
    p.used += places;
    return true;
}

void sound_player_empty(SoundPlayer& p) {
    p.queue.clear();
    p.used = 0;
    if (p.active) p.cut = true;
}

SoundStart sound_player_tick(SoundPlayer& p) {
    if (p.active) {
        if (p.cut) {
            p.active = false;
        } else if (p.current.sweep) {
            // Widened before multiplying: 65535 * 65535 still fits in 32 unsigned bits but not in
            // a signed int.
            uint32_t total = static_cast<uint32_t>(p.current.count) * p.current.repeats;
            if (++p.sweep_index >= total) {
                p.active = false;
            } else {
                p.hz = sweep_note_hz(p.current, p.sweep_index);
                return {true, p.hz, 1};
            }
        } else if (p.current.ticks == 0) {
            // A held note gives way only once a successor waits, which begin_next then starts in
            // this same tick.
            if (!p.queue.empty()) p.active = false;
        } else if (--p.remaining == 0) {
            p.active = false;
        }
    }
    if (p.active) return {false, p.hz, 0};
    return begin_next(p);
}

double sound_speaker_hz(uint16_t hz) {
    if (hz == 0) return 0;
    // The timer's count is 16 bits: 1193182 / 19 fits, 1193182 / 18 does not.
    uint32_t divisor = hz < 19 ? 65536u : static_cast<uint32_t>(kTimerHz) / hz;
    // The whole-number divisor moves the pitch slightly: 440 Hz divides by 2711 and sounds at
    // about 440.13 Hz.
    return kTimerHz / divisor;
}

void square_wave_render(SquareWave& wave, double hz, unsigned sample_rate, int16_t* out, std::size_t frames) {
    if (hz <= 0) {
        for (std::size_t i = 0; i < frames; ++i) out[i] = 0;
        return;
    }
    double step = hz / sample_rate;
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] = wave.phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        wave.phase += step;
        if (wave.phase >= 1.0) wave.phase -= static_cast<int>(wave.phase);
    }
}
