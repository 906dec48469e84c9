#include "platform/sound/audio_device.h"

#ifdef BATKIT_HAVE_ALSA

#include "platform/sound/alsa_library.h"
#include "platform/sound/alsa_presence.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

const AlsaLibrary* g_alsa = nullptr;
snd_pcm_t* g_pcm = nullptr;
std::thread g_thread;
std::atomic<bool> g_running{false};

// alsa-lib reports every failure on standard error, which is the PC's
// console here: its messages are dropped, the caller sees only the result.
void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

// Writes without blocking and waits at most 20 ms at a time for room, so
// that a stalled device can never keep the thread from seeing the stop.
void audio_loop(AudioRender render) {
    constexpr std::size_t kFrames = 256;  // about 5 ms a write
    int16_t buffer[kFrames];
    std::size_t pending = 0, offset = 0;
    while (g_running.load(std::memory_order_relaxed)) {
        if (pending == 0) {
            render(buffer, kFrames);
            pending = kFrames;
            offset = 0;
        }
        snd_pcm_sframes_t written = g_alsa->pcm_writei(g_pcm, buffer + offset, pending);
        if (written == -EAGAIN) {
            g_alsa->pcm_wait(g_pcm, 20);
            continue;
        }
        if (written < 0) {
            if (g_alsa->pcm_recover(g_pcm, static_cast<int>(written), 1) < 0) break;
            continue;
        }
        offset += static_cast<std::size_t>(written);
        pending -= static_cast<std::size_t>(written);
    }
}

}  // namespace

bool audio_device_open(const char* device, unsigned sample_rate, AudioRender render) {
    if (g_pcm) return true;
    if (std::string_view(device) == "default" &&
        !alsa_default_may_play("", std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME")))
        return false;
    g_alsa = alsa_library();
    if (!g_alsa) return false;
    g_alsa->lib_error_set_handler(alsa_quiet);
    // Non-blocking: a busy card must not hold the program up, at the open
    // or later.
    if (g_alsa->pcm_open(&g_pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        g_pcm = nullptr;
        return false;
    }
    if (g_alsa->pcm_set_params(g_pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate, 1, 40000) < 0) {
        g_alsa->pcm_close(g_pcm);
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
    g_alsa->pcm_drop(g_pcm);
    g_alsa->pcm_close(g_pcm);
    g_pcm = nullptr;
}

#else  // built without ALSA: there is never a device

bool audio_device_open(const char*, unsigned, AudioRender) { return false; }
void audio_device_close() {}

#endif
