// What pictures and recordings cost: the time to draw and encode one PNG
// of a busy screen, and the time and bytes one recorded frame adds to a
// BATKIT_RECORD file (beyond the renderer's own work, which the terminal
// does anyway).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "kit/png_file.h"
#include "kit/screen_image.h"
#include "kit/vga_font.h"
#include "platform/automation/recording.h"
#include "platform/terminal/renderer.h"

namespace {

ScreenState busy_screen() {
    std::mt19937 rng(7);
    ScreenState screen;
    for (int i = 0; i < 4000; i += 2) {
        screen.cells[i] = static_cast<uint8_t>(rng());
        screen.cells[i + 1] = static_cast<uint8_t>(rng());
    }
    return screen;
}

void BM_PngWrite(benchmark::State& state) {
    kit::VgaFont font;
    std::string error;
    if (!kit::vga_font_load(kit::kDefaultFontPath, &font, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ScreenState screen = busy_screen();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string png = kit::png_file_encode(kit::screen_image_draw(screen, font, static_cast<int>(state.range(0))));
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngWrite)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

// Frames of a typical animation (one row of a scrolling message moves)
// rendered as the virtual PC does, then recorded: bytes the file grows by
// per frame, next to the renderer's bytes.
void BM_RecordFrame(benchmark::State& state) {
    char path[] = "/tmp/batkit-bench-XXXXXX";
    int fd = ::mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    ::close(fd);
    ::unlink(path);
    ::setenv("BATKIT_RECORD", path, 1);
    recording_start(RecordClock::kEmulated);
    RenderFrame frame;
    for (int i = 0; i < 4000; i += 2) frame.cells[i] = ' ', frame.cells[i + 1] = 0x1F;
    Renderer renderer(ColorDepth::kVga);
    std::string out;
    renderer.render(frame, out);
    const std::string text = "  A scrolling message moves one cell a frame  ";
    uint64_t t_us = 0;
    std::size_t rendered = 0, frames = 0;
    struct stat before{};
    ::stat(path, &before);
    for (auto _ : state) {
        ++frames;
        for (int col = 0; col < 80; ++col)
            frame.cells[(12 * 80 + col) * 2] = static_cast<uint8_t>(text[(col + frames) % text.size()]);
        out.clear();
        renderer.render(frame, out);
        rendered += out.size();
        t_us += 16667;
        recording_write(out, t_us);
    }
    struct stat after{};
    ::stat(path, &after);
    recording_finish();
    ::unlink(path);
    ::unsetenv("BATKIT_RECORD");
    double n = static_cast<double>(frames);
    state.counters["rendered_bytes_per_frame"] = static_cast<double>(rendered) / n;
    state.counters["recorded_bytes_per_frame"] = static_cast<double>(after.st_size - before.st_size) / n;
}
BENCHMARK(BM_RecordFrame);

// The renderer alone on the same frames, to set the recording's cost apart.
void BM_RenderFrameUnrecorded(benchmark::State& state) {
    RenderFrame frame;
    for (int i = 0; i < 4000; i += 2) frame.cells[i] = ' ', frame.cells[i + 1] = 0x1F;
    Renderer renderer(ColorDepth::kVga);
    std::string out;
    renderer.render(frame, out);
    const std::string text = "  A scrolling message moves one cell a frame  ";
    std::size_t frames = 0;
    for (auto _ : state) {
        ++frames;
        for (int col = 0; col < 80; ++col)
            frame.cells[(12 * 80 + col) * 2] = static_cast<uint8_t>(text[(col + frames) % text.size()]);
        out.clear();
        renderer.render(frame, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RenderFrameUnrecorded);

}  // namespace
