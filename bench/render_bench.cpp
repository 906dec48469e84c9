// What presenting a frame costs: bytes sent and CPU time per frame for a
// full repaint and for the changes programs typically make between frames.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"

namespace {

RenderFrame bench_frame(unsigned seed) {
    std::mt19937 rng(seed);
    RenderFrame f;
    for (int i = 0; i < 4000; i += 2) {
        f.cells[i] = static_cast<uint8_t>(0x20 + rng() % 0x5F);
        f.cells[i + 1] = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 0x1F);  // mostly one colour, as screens are
    }
    return f;
}

void report_bytes(benchmark::State& state, std::size_t bytes) {
    state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}

void BM_RenderFullRepaint(benchmark::State& state) {
    RenderFrame f = bench_frame(1);
    Renderer renderer(state.range(0) ? ColorDepth::kVga : ColorDepth::kAnsi16);
    std::string out;
    std::size_t bytes = 0;
    for (auto _ : state) {
        renderer.invalidate();
        out.clear();
        renderer.render(f, out);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report_bytes(state, bytes);
}
BENCHMARK(BM_RenderFullRepaint)->Arg(0)->Arg(1)->ArgName("vga");

// Frames after the first, each changed by `change` (frame, frame number)
// before it is rendered: the bytes and CPU of a typical diff.
template <typename Change>
void bench_diffs(benchmark::State& state, unsigned seed, Change change) {
    RenderFrame f = bench_frame(seed);
    Renderer renderer;
    std::string out;
    renderer.render(f, out);
    std::size_t bytes = 0;
    unsigned n = 0;
    for (auto _ : state) {
        change(f, ++n);
        out.clear();
        renderer.render(f, out);
        bytes += out.size();
    }
    report_bytes(state, bytes);
}

// A counter on one row and the cursor moving, as an animated display does.
void BM_RenderCounterDiff(benchmark::State& state) {
    bench_diffs(state, 2, [](RenderFrame& f, unsigned n) {
        std::string text = std::to_string(n);
        for (std::size_t i = 0; i < text.size(); ++i) f.cells[2 * (12 * 80 + 40 + i)] = static_cast<uint8_t>(text[i]);
        f.cursor_col = static_cast<uint8_t>(n % 80);
    });
}
BENCHMARK(BM_RenderCounterDiff);

// One whole row takes a new colour per frame, as a wipe does.
void BM_RenderWipeRowDiff(benchmark::State& state) {
    bench_diffs(state, 3, [](RenderFrame& f, unsigned n) {
        int row = static_cast<int>(n % 25);
        uint8_t attr = static_cast<uint8_t>(0x10 + n % 0x70);
        for (int col = 0; col < 80; ++col) {
            f.cells[2 * (row * 80 + col)] = ' ';
            f.cells[2 * (row * 80 + col) + 1] = attr;
        }
    });
}
BENCHMARK(BM_RenderWipeRowDiff);

// A terminal that scrolls, read back at the start, and every cell changed
// each frame (a program's first screen over the shell's): the most a frame
// costs, with every way of scrolling looked for and none to be found.
void BM_RenderEveryCellWithScrolls(benchmark::State& state) {
    RenderCaps caps;
    caps.bce = caps.rep = caps.ech = caps.scroll = true;
    Renderer renderer(caps);
    RenderFrame frames[2] = {bench_frame(5), bench_frame(6)};
    renderer.start(frames[0]);
    std::string out;
    std::size_t bytes = 0;
    unsigned n = 0;
    for (auto _ : state) {
        out.clear();
        renderer.render(frames[++n % 2], out);
        bytes += out.size();
    }
    report_bytes(state, bytes);
}
BENCHMARK(BM_RenderEveryCellWithScrolls);

// A frame boundary with nothing changed: the cost of finding that out.
void BM_RenderUnchanged(benchmark::State& state) {
    bench_diffs(state, 4, [](RenderFrame&, unsigned) {});
}
BENCHMARK(BM_RenderUnchanged);

// Typing and cursor keys through the decoder.
void BM_DecodeKeys(benchmark::State& state) {
    KeyDecoder decoder("xterm");
    const std::string input = "hello\x1b[A\x1bOP\x1b[1;5C\xc3\xa9\r";
    for (auto _ : state) {
        decoder.feed(input);
        for (DecodedKey k = decoder.next(); k.kind == DecodedKey::kKey; k = decoder.next()) benchmark::DoNotOptimize(k.word);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_DecodeKeys);

}  // namespace
