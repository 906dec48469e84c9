// A 16-bit mono PCM WAV file written as the sound is rendered, through the
// output rule of output_file.h. In a regular file the sizes in its header
// are filled in when it is closed (it is renamed into place then); a FIFO
// or a device gets a header whose sizes say "as long as it lasts".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host/output_file.h"

struct WavWriter {
    OutputFile out;
    unsigned sample_rate = 0;
    uint64_t frames = 0;
    std::string problem;  // the first failure; nothing more is written after it
};

bool wav_writer_open(WavWriter& wav, const std::string& path, unsigned sample_rate);
void wav_writer_append(WavWriter& wav, const int16_t* samples, std::size_t frames);
// False, with wav.problem saying why, when any of the file was lost.
bool wav_writer_close(WavWriter& wav);
