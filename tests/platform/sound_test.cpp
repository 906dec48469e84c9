// The sound kit: its queue and ticks, and the sound it renders, measured
// from a WAV file rendered in emulated time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/machine.h"
#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_player.h"
#include "support/test_machine.h"
#include "support/wav_measure.h"

namespace {

constexpr double kTick1_ms = 1000.0 / (1193182.0 / 65536.0 * 4);  // rate 1: 72.8 Hz
constexpr double kTick3_ms = 1000.0 / (1193182.0 / 65536.0);      // rate 3: 18.2 Hz

// The frequencies that sound at ticks 1, 2, ... of a player, as a text.
std::string ticks_of(SoundPlayer& p, int ticks) {
    std::string text;
    for (int i = 0; i < ticks; ++i) {
        sound_player_tick(p);
        text += std::to_string(p.hz) + (p.active ? "" : "_") + " ";
    }
    return text;
}

struct WavRun {
    std::string path;
    WavSound sound;
};

// Starts the kit with BATKIT_SOUND=wav:..., lets `play` queue and wait,
// stops it and reads the file back.
template <typename Play>
WavRun render(uint8_t rate, Play play) {
    test_machine_reset();
    WavRun run;
    run.path = "/tmp/batkit-sound-" + std::to_string(getpid()) + ".wav";
    setenv("BATKIT_SOUND", ("wav:" + run.path).c_str(), 1);
    EXPECT_EQ(sound_kit_configure(true), "");
    EXPECT_EQ(sound_start(5120, rate), kSoundStarted);
    EXPECT_EQ(sound_start(5120, rate), kSoundAlreadyStarted);
    play();
    sound_stop();
    unsetenv("BATKIT_SOUND");
    EXPECT_TRUE(wav_read(run.path, &run.sound));
    unlink(run.path.c_str());
    return run;
}

}  // namespace

// Notes follow one another tick by tick; a held note gives way to the
// next one queued; emptying ends the note at the next tick; a sweep is one
// tick a note; the queue refuses what does not fit.
TEST(SoundPlayer, TicksPlayTheQueueInOrder) {
    SoundPlayer p;
    sound_player_reset(p, 1280);
    sound_player_note(p, 262, 2);
    sound_player_note(p, 349, 1);
    EXPECT_EQ(ticks_of(p, 4), "262 262 349 0_ ");

    sound_player_note(p, 131, 0);
    EXPECT_EQ(ticks_of(p, 3), "131 131 131 ");
    sound_player_note(p, 137, 0);
    EXPECT_EQ(ticks_of(p, 2), "137 137 ");
    sound_player_empty(p);
    EXPECT_EQ(ticks_of(p, 1), "0_ ");

    sound_player_sweep(p, 330, -13, 3, 2);
    EXPECT_EQ(ticks_of(p, 7), "330 317 304 330 317 304 0_ ");

    sound_player_reset(p, 5);
    EXPECT_TRUE(sound_player_sweep(p, 100, 1, 3, 1));  // 3 + 2 places
    EXPECT_FALSE(sound_player_note(p, 100, 1));
    sound_player_reset(p, 2);
    EXPECT_TRUE(sound_player_note(p, 1, 1));
    EXPECT_TRUE(sound_player_note(p, 2, 1));
    EXPECT_FALSE(sound_player_note(p, 3, 1));
}

TEST(SoundPlayer, SpeakerPitchIsTheTimersNearest) {
    EXPECT_NEAR(sound_speaker_hz(262), 262.0, 0.1);
    EXPECT_NEAR(sound_speaker_hz(18), 1193182.0 / 65536, 0.01);
    EXPECT_NEAR(sound_speaker_hz(1), 1193182.0 / 65536, 0.01);
    EXPECT_EQ(sound_speaker_hz(0), 0.0);
}

// The refusal figure of the pager at 72.8 Hz ticks: three notes of 3, 6
// and 9 ticks, measured from the rendered square waves.
TEST(SoundKit, NotesRenderAtTheirPitchAndLength) {
    WavRun run = render(1, [] {
        sound_note(262, 3);
        sound_note(349, 6);
        sound_note(220, 9);
        bios_wait_us(400000);
    });
    ASSERT_EQ(run.sound.rate, 48000u);
    std::vector<Tone> tones = wav_tones(run.sound);
    ASSERT_EQ(tones.size(), 3u);
    const double hz[] = {262, 349, 220}, ticks[] = {3, 6, 9};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(tones[i].hz, hz[i], 2.0) << i;
        EXPECT_NEAR(tones[i].length_s * 1000, ticks[i] * kTick1_ms, 5.0) << i;
    }
    // The first note begins at the first tick after the start.
    EXPECT_NEAR(tones[0].start_s * 1000, kTick1_ms, 1.0);
    // Nothing sounds after the figure.
    double end_s = tones[2].start_s + tones[2].length_s;
    for (std::size_t i = static_cast<std::size_t>((end_s + 0.005) * 48000); i < run.sound.samples.size(); ++i)
        ASSERT_EQ(run.sound.samples[i], 0) << i;
}

// The pager's closing sweep: 24 notes of one tick from 330 Hz down by 13,
// about a third of a second, falling all the way.
TEST(SoundKit, SweepFallsOneStepATick) {
    WavRun run = render(1, [] {
        sound_sweep(330, -13, 24, 1);
        bios_wait_us(500000);
    });
    std::vector<HalfPeriod> runs = wav_half_periods(run.sound);
    std::size_t first = 0, last = 0;
    for (const HalfPeriod& h : runs) {
        if (h.sign == 0) continue;
        if (first == 0) first = h.start;
        last = h.start + h.length;
    }
    EXPECT_NEAR((last - first) / 48.0, 24 * kTick1_ms, kTick1_ms);
    // Pitch at the middle of each tick: exact while a tick holds several
    // periods, and never rising.
    double previous = 1e9;
    for (int k = 0; k < 24; ++k) {
        std::size_t at = first + static_cast<std::size_t>((k + 0.5) * kTick1_ms * 48);
        const HalfPeriod* h = nullptr;
        for (const HalfPeriod& r : runs)
            if (r.start <= at && at < r.start + r.length) h = &r;
        ASSERT_NE(h, nullptr) << k;
        double hz = 48000.0 / (2.0 * h->length);
        if (k < 10) {
            EXPECT_NEAR(hz, 330 - 13 * k, 6.0) << k;
        }
        EXPECT_LE(hz, previous * 1.02) << k;
        previous = hz;
    }
}

// A held note sounds until the next one is queued; emptying the queue
// silences the speaker at the next tick; the stop cuts what is left.
TEST(SoundKit, HeldNotesAndEmptyingAtStandardTicks) {
    WavRun run = render(3, [] {
        sound_note(131, 0);
        bios_wait_us(300000);
        sound_note(137, 0);
        bios_wait_us(300000);
        sound_empty();
        bios_wait_us(200000);
        sound_note(220, 6);
        sound_note(73, 12);
        bios_wait_us(666672);
    });
    std::vector<Tone> tones = wav_tones(run.sound);
    ASSERT_EQ(tones.size(), 4u);
    EXPECT_NEAR(tones[0].hz, 131, 2);
    EXPECT_NEAR(tones[1].hz, 137, 2);
    // Each change waits for the next 54.9 ms tick.
    EXPECT_NEAR((tones[1].start_s - tones[0].start_s) * 1000, 300, kTick3_ms + 10);
    EXPECT_NEAR(tones[1].length_s * 1000, 300, kTick3_ms + 10);
    EXPECT_NEAR(tones[2].hz, 220, 2);
    EXPECT_NEAR(tones[2].length_s * 1000, 6 * kTick3_ms, 6);
    EXPECT_NEAR(tones[3].hz, 73, 1);
    // 73 Hz would need 12 ticks (659 ms); the stop cuts it.
    EXPECT_LT(tones[3].length_s * 1000, 12 * kTick3_ms - 250);
}

TEST(SoundKit, OffAndUnknownSettings) {
    test_machine_reset();
    setenv("BATKIT_SOUND", "off", 1);
    EXPECT_EQ(sound_kit_configure(true), "");
    EXPECT_EQ(sound_start(5120, 1), kSoundNoDevice);
    sound_note(262, 3);  // harmless without a kit
    sound_stop();
    setenv("BATKIT_SOUND", "loud", 1);
    EXPECT_NE(sound_kit_configure(true), "");
    setenv("BATKIT_SOUND", "wav:/nonexistent-dir/x.wav", 1);
    EXPECT_EQ(sound_kit_configure(true), "");
    EXPECT_EQ(sound_start(5120, 1), kSoundNoDevice);
    unsetenv("BATKIT_SOUND");
    EXPECT_EQ(sound_kit_configure(true), "");
}
