#include "wav_writer.h"

namespace {

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// The 44-byte RIFF header of a file holding `frames` samples.
void write_header(WavWriter& wav) {
    uint64_t data_bytes64 = wav.frames * 2;
    uint32_t data_bytes = data_bytes64 > 0xFFFFFFD0u ? 0xFFFFFFD0u : static_cast<uint32_t>(data_bytes64);
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
    put32(h + 4, 36 + data_bytes);
    put32(h + 24, wav.sample_rate);
    put32(h + 28, wav.sample_rate * 2);
    put16(h + 32, 2);
    put16(h + 34, 16);
    h[36] = 'd'; h[37] = 'a'; h[38] = 't'; h[39] = 'a';
    put32(h + 40, data_bytes);
    std::fseek(wav.file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, wav.file);
    std::fseek(wav.file, 0, SEEK_END);
}

}  // namespace

bool wav_writer_open(WavWriter& wav, const std::string& path, unsigned sample_rate) {
    wav.file = std::fopen(path.c_str(), "wb");
    wav.sample_rate = sample_rate;
    wav.frames = 0;
    if (!wav.file) return false;
    write_header(wav);
    return true;
}

void wav_writer_append(WavWriter& wav, const int16_t* samples, std::size_t frames) {
    if (!wav.file || frames == 0) return;
    uint8_t bytes[1024];
    std::size_t done = 0;
    while (done < frames) {
        std::size_t n = frames - done < sizeof bytes / 2 ? frames - done : sizeof bytes / 2;
        for (std::size_t i = 0; i < n; ++i) put16(bytes + 2 * i, static_cast<uint16_t>(samples[done + i]));
        std::fwrite(bytes, 2, n, wav.file);
        done += n;
    }
    wav.frames += frames;
}

void wav_writer_close(WavWriter& wav) {
    if (!wav.file) return;
    write_header(wav);
    std::fclose(wav.file);
    wav.file = nullptr;
}
