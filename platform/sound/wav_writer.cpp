/*
 * Streams 16-bit mono samples into a WAV file whose final length is unknown at the start. Opening
 * writes a provisional header, appending converts and counts samples, and closing rewrites the
 * header with the true size before the commit. The first failure is kept in wav.problem, turns
 * later writes into no-ops and makes the close abandon the output.
 */
#include "platform/sound/wav_writer.h"

#include <unistd.h>

namespace {

// Leaves room for the 36 header bytes added to the RIFF size: 0xFFFFFFD0 + 36 is 0xFFFFFFF4, still
// within 32 bits.
constexpr uint32_t kLargestData = 0xFFFFFFD0u;

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

void put(WavWriter& wav, const void* data, std::size_t length) {
    if (wav.problem.empty()) output_file_put(wav.out, data, length, &wav.problem);
}

// The 44-byte RIFF header of a file holding `data_bytes64` bytes of samples.
void write_header(WavWriter& wav, uint64_t data_bytes64) {
    uint32_t data_bytes = data_bytes64 > kLargestData ? kLargestData : static_cast<uint32_t>(data_bytes64);
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
    put32(h + 4, 36 + data_bytes);
    put32(h + 24, wav.sample_rate);
    put32(h + 28, wav.sample_rate * 2);
    put16(h + 32, 2);
    put16(h + 34, 16);
    h[36] = 'd'; h[37] = 'a'; h[38] = 't'; h[39] = 'a';
    put32(h + 40, data_bytes);
    put(wav, h, sizeof h);
}

}  // namespace

bool wav_writer_open(WavWriter& wav, const std::string& path, unsigned sample_rate) {
    wav = WavWriter();
    wav.sample_rate = sample_rate;
    if (!output_file_begin(path, OutputRule(), &wav.out, &wav.problem)) return false;
    write_header(wav, wav.out.in_place ? kLargestData : 0);
    return wav.problem.empty();
}

void wav_writer_append(WavWriter& wav, const int16_t* samples, std::size_t frames) {
    if (wav.out.fd < 0 || frames == 0) return;
    uint8_t bytes[1024];
    std::size_t done = 0;
    while (done < frames) {
        std::size_t n = frames - done < sizeof bytes / 2 ? frames - done : sizeof bytes / 2;
        // WAV samples are little-endian, so they are split into bytes here instead of being copied
        // in the host's order.
        for (std::size_t i = 0; i < n; ++i) put16(bytes + 2 * i, static_cast<uint16_t>(samples[done + i]));
        put(wav, bytes, 2 * n);
        done += n;
    }
    wav.frames += frames;
}

bool wav_writer_close(WavWriter& wav) {
    // A writer with no open file has nothing to commit, so only an earlier problem makes this
    // false.
    if (wav.out.fd < 0) return wav.problem.empty();
    if (!wav.out.in_place && wav.problem.empty()) {
        // A failed seek sets problem, which stops the header from being written over whatever
        // follows the current position.
        if (::lseek(wav.out.fd, 0, SEEK_SET) != 0) wav.problem = "cannot go back to its header";
        write_header(wav, wav.frames * 2);
    }
    if (!wav.problem.empty()) {
        output_file_abandon(wav.out);
        return false;
    }
    return output_file_commit(wav.out, &wav.problem);
}
