// The kit behind machine.h's sound_* operations.
//
// Two voices follow the same queue operations. The clock voice plays the
// queue in emulated time: its ticks fall at start + k * tick, it logs each
// note as it begins ({t_us, hz, ticks} in the report) and, for
// BATKIT_SOUND=wav:FILE, renders the samples up to the emulated present at
// each kit call and at the stop. The device voice plays the same queue on
// the audio thread, ticking by the device's sample clock, under a mutex.
#include "platform/sound/sound_kit.h"

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/host/message_text.h"
#include "platform/pc/pc.h"
#include "platform/automation/report.h"
#include "platform/sound/audio_device.h"
#include "platform/sound/sound_player.h"
#include "platform/sound/wav_writer.h"

namespace {

constexpr unsigned kSampleRate = 48000;
constexpr double kBaseTickHz = 1193182.0 / 65536.0;  // 18.2 Hz, the standard timer

enum class SoundMode { kDevice, kOff, kWav };

SoundMode g_mode = SoundMode::kDevice;
std::string g_wav_path;
std::string g_device_name = "default";
bool g_virtual = false;
bool g_started = false;
double g_tick_hz = kBaseTickHz;

struct LogEntry {
    uint64_t t_us;
    uint16_t hz, ticks;
};
std::vector<LogEntry> g_log;

// ---- the clock voice: emulated time
struct ClockVoice {
    SoundPlayer player;
    uint64_t start_us = 0;
    uint64_t ticks_done = 0;
    uint64_t frames_done = 0;  // WAV samples written
    SquareWave wave;
    WavWriter wav;
} g_clock;

double tick_us() { return 1e6 / g_tick_hz; }

// WAV samples up to emulated time t_us at the pitch sounding now.
void clock_render_to(uint64_t t_us) {
    if (g_clock.wav.out.fd < 0) return;
    uint64_t target = (t_us - g_clock.start_us) * kSampleRate / 1000000;
    int16_t buffer[512];
    double hz = sound_speaker_hz(g_clock.player.hz);
    while (g_clock.frames_done < target) {
        std::size_t n = target - g_clock.frames_done < 512 ? target - g_clock.frames_done : 512;
        square_wave_render(g_clock.wave, hz, kSampleRate, buffer, n);
        wav_writer_append(g_clock.wav, buffer, n);
        g_clock.frames_done += n;
    }
}

// Plays every tick due by the emulated present.
void clock_catch_up() {
    uint64_t now = clock_now_us();
    for (;;) {
        uint64_t due = g_clock.start_us + static_cast<uint64_t>((g_clock.ticks_done + 1) * tick_us());
        if (due > now) break;
        clock_render_to(due);
        SoundStart s = sound_player_tick(g_clock.player);
        if (s.began) g_log.push_back({due, s.hz, s.ticks});
        ++g_clock.ticks_done;
    }
    clock_render_to(now);
}

// ---- the device voice: the audio thread
struct DeviceVoice {
    std::mutex mutex;
    SoundPlayer player;
    SquareWave wave;
    double samples_to_tick = 0;
    bool open = false;
} g_device;

void device_render(int16_t* out, std::size_t frames) {
    std::lock_guard<std::mutex> lock(g_device.mutex);
    double per_tick = kSampleRate / g_tick_hz;
    std::size_t done = 0;
    while (done < frames) {
        if (g_device.samples_to_tick <= 0) {
            sound_player_tick(g_device.player);
            g_device.samples_to_tick += per_tick;
        }
        std::size_t n = static_cast<std::size_t>(g_device.samples_to_tick + 0.999);
        if (n > frames - done) n = frames - done;
        if (n == 0) n = 1;
        square_wave_render(g_device.wave, sound_speaker_hz(g_device.player.hz), kSampleRate, out + done, n);
        g_device.samples_to_tick -= static_cast<double>(n);
        done += n;
    }
}

// Applies one queue operation to both voices.
template <typename Op>
void voices_apply(Op op) {
    clock_catch_up();
    op(g_clock.player);
    if (g_device.open) {
        std::lock_guard<std::mutex> lock(g_device.mutex);
        op(g_device.player);
    }
}

}  // namespace

std::string sound_kit_configure(bool virtual_machine) {
    g_virtual = virtual_machine;
    g_started = false;
    g_log.clear();
    const char* value = std::getenv("BATKIT_SOUND");
    std::string text = value ? value : "";
    g_mode = SoundMode::kDevice;
    g_device_name = "default";
    if (text.empty() || text == "on") return "";
    if (text.rfind("alsa:", 0) == 0 && text.size() > 5) {
        g_device_name = text.substr(5);
        return "";
    }
    if (text == "off") {
        g_mode = SoundMode::kOff;
        return "";
    }
    if (text.rfind("wav:", 0) == 0 && text.size() > 4) {
        g_mode = SoundMode::kWav;
        g_wav_path = text.substr(4);
        return "";
    }
    return "BATKIT_SOUND: expected on, off, alsa:DEVICE or wav:FILE, got \"" + text + "\"";
}

// The sound asked for as a file could not be written: the run says so and fails.
void wav_lost() {
    machine_output_lost("BATKIT_SOUND: cannot write " + message_quote(g_wav_path) + ": " + g_clock.wav.problem);
    g_clock.wav = WavWriter();
}

int sound_start(uint16_t queue_bytes, uint8_t rate) {
    if (g_started) return kSoundAlreadyStarted;
    if (g_mode == SoundMode::kOff) return kSoundNoDevice;
    g_tick_hz = kBaseTickHz * (1 << (3 - (rate & 3)));
    std::size_t places = queue_bytes / 4u;
    g_clock = ClockVoice{};
    sound_player_reset(g_clock.player, places);
    g_clock.start_us = clock_now_us();
    if (g_mode == SoundMode::kWav) {
        if (!wav_writer_open(g_clock.wav, g_wav_path, kSampleRate)) {
            wav_lost();
            return kSoundNoDevice;
        }
    } else if (!g_virtual) {
        {
            std::lock_guard<std::mutex> lock(g_device.mutex);
            sound_player_reset(g_device.player, places);
            g_device.wave = SquareWave{};
            g_device.samples_to_tick = kSampleRate / g_tick_hz;
        }
        if (!audio_device_open(g_device_name.c_str(), kSampleRate, device_render)) return kSoundNoDevice;
        g_device.open = true;
    }
    g_started = true;
    return kSoundStarted;
}

void sound_stop() {
    if (!g_started) return;
    clock_catch_up();
    if (!wav_writer_close(g_clock.wav)) wav_lost();
    if (g_device.open) {
        audio_device_close();
        g_device.open = false;
    }
    g_clock.player = SoundPlayer{};
    g_started = false;
}

void sound_note(uint16_t hz, uint16_t ticks) {
    if (!g_started) return;
    voices_apply([&](SoundPlayer& p) { sound_player_note(p, hz, ticks); });
}

void sound_sweep(uint16_t start_hz, int16_t step_hz, uint16_t count, uint16_t repeats) {
    if (!g_started) return;
    voices_apply([&](SoundPlayer& p) { sound_player_sweep(p, start_hz, step_hz, count, repeats); });
}

void sound_empty() {
    if (!g_started) return;
    voices_apply([](SoundPlayer& p) { sound_player_empty(p); });
}

void sound_kit_finish() {
    sound_stop();
    if (!report_wanted()) return;
    nlohmann::json log = nlohmann::json::array();
    for (const LogEntry& e : g_log) log.push_back({{"t_us", e.t_us}, {"hz", e.hz}, {"ticks", e.ticks}});
    report_set_section("sound", log.dump());
}
