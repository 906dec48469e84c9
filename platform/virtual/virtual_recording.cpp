#include "platform/virtual/virtual_recording.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/pc/pc.h"
#include "platform/automation/recording.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/pc_frame.h"

namespace {

constexpr uint64_t kFrameUs = 1000000 / 60;

std::optional<Renderer> g_renderer;
uint64_t g_frame_index = 0;
std::string g_out;

// A recording plays on its own, from a blank terminal: every cell is taken
// as the run's, written or not.
RenderFrame recorded_frame() {
    RenderFrame frame = pc_frame();
    frame.written = RenderFrame::all_written();
    return frame;
}

}  // namespace

void virtual_recording_start() {
    g_renderer.reset();
    recording_start(RecordClock::kEmulated);
    if (!recording_on()) return;
    // No cell is known to the player: the first frame paints the whole
    // screen, so the recording plays on its own.
    g_renderer.emplace(ColorDepth::kVga);
    g_renderer->start(recorded_frame(), false);
    g_frame_index = 0;
}

void virtual_recording_time(uint64_t now_us) {
    if (!g_renderer) return;
    uint64_t frame = now_us / kFrameUs;
    if (frame == g_frame_index) return;
    g_frame_index = frame;
    virtual_recording_present(now_us);
}

void virtual_recording_present(uint64_t now_us) {
    if (!g_renderer || !recording_on()) return;
    g_out.clear();
    g_renderer->render(recorded_frame(), g_out);
    recording_write(g_out, now_us);
}

void virtual_recording_finish(uint64_t now_us) {
    if (g_renderer && recording_on()) {
        RenderFrame frame = recorded_frame();
        g_out.clear();
        g_renderer->render(frame, g_out);
        if (g_renderer->painted()) g_renderer->finish(frame, g_out);
        recording_write(g_out, now_us);
    }
    g_renderer.reset();
    recording_finish();
}
