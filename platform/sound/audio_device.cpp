#include "audio_device.h"

#ifdef BATKIT_HAVE_ALSA

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdarg>
#include <thread>

namespace {

snd_pcm_t* g_pcm = nullptr;
std::thread g_thread;
std::atomic<bool> g_running{false};

// alsa-lib reports every failure on standard error, which is the PC's
// console here: its messages are dropped, the caller sees only the result.
void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

void audio_loop(AudioRender render) {
    constexpr std::size_t kFrames = 256;  // about 5 ms a write
    int16_t buffer[kFrames];
    while (g_running.load(std::memory_order_relaxed)) {
        render(buffer, kFrames);
        snd_pcm_sframes_t written = snd_pcm_writei(g_pcm, buffer, kFrames);
        if (written < 0 && snd_pcm_recover(g_pcm, static_cast<int>(written), 1) < 0) break;
    }
}

}  // namespace

bool audio_device_open(unsigned sample_rate, AudioRender render) {
    if (g_pcm) return true;
    snd_lib_error_set_handler(alsa_quiet);
    // Non-blocking open: a busy card must not hold the program up.
    if (snd_pcm_open(&g_pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        g_pcm = nullptr;
        return false;
    }
    if (snd_pcm_nonblock(g_pcm, 0) < 0 ||
        snd_pcm_set_params(g_pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate, 1, 40000) < 0) {
        snd_pcm_close(g_pcm);
        g_pcm = nullptr;
        return false;
    }
    g_running = true;
    g_thread = std::thread(audio_loop, render);
    return true;
}

void audio_device_close() {
    if (!g_pcm) return;
    g_running = false;
    if (g_thread.joinable()) g_thread.join();
    snd_pcm_drop(g_pcm);
    snd_pcm_close(g_pcm);
    g_pcm = nullptr;
}

#else  // built without ALSA: there is never a device

bool audio_device_open(unsigned, AudioRender) { return false; }
void audio_device_close() {}

#endif
