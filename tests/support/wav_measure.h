// Measuring rendered sound: reads a 16-bit mono WAV file and finds the
// steady square-wave tones in it from the lengths of its half periods.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavSound {
    unsigned rate = 0;
    std::vector<int16_t> samples;
};

bool wav_read(const std::string& path, WavSound* sound);

// A run of samples of one sign (0: silence), one half period of a tone.
struct HalfPeriod {
    int sign;
    std::size_t start, length;
};
std::vector<HalfPeriod> wav_half_periods(const WavSound& sound);

// A tone: half periods of about the same length in a row.
struct Tone {
    double start_s, length_s, hz;
};
// Tones of at least three half periods; silences and the odd half period
// where one note gives way to the next are not tones.
std::vector<Tone> wav_tones(const WavSound& sound);
