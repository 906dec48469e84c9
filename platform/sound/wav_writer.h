// A 16-bit mono PCM WAV file written as the sound is rendered; the sizes in
// its header are filled in when it is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct WavWriter {
    std::FILE* file = nullptr;
    unsigned sample_rate = 0;
    uint64_t frames = 0;
};

bool wav_writer_open(WavWriter& wav, const std::string& path, unsigned sample_rate);
void wav_writer_append(WavWriter& wav, const int16_t* samples, std::size_t frames);
void wav_writer_close(WavWriter& wav);
