/*
 * Turns a WAV file into a list of tones: the samples are read, split into runs of equal sign, and
 * neighbouring runs of about equal length are joined. The later steps need only a WavSound, so
 * samples built in memory can be measured too.
 */
#include "support/wav_measure.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The casts to uint8_t stop bytes from 0x80 up from sign-extending over the others; 44 AC 00 00
// gives 44100.
uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

bool close_lengths(std::size_t a, std::size_t b) {
    // Lengths 204 and 200 match (4 * 50 <= 200), 205 and 200 do not.
    std::size_t d = a > b ? a - b : b - a;
    return d <= 2 || d * 50 <= b;  // 2 %: notes a few hertz apart stay apart
}

}  // namespace

bool wav_read(const std::string& path, WavSound* sound) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    // Only the plain 44-byte header is accepted: a further chunk ahead of the data makes the read
    // fail.
    if (bytes.compare(36, 4, "data") != 0) return false;
    sound->rate = le32(bytes, 24);
    uint32_t data = le32(bytes, 40);
    if (44 + static_cast<std::size_t>(data) > bytes.size()) return false;
    sound->samples.resize(data / 2);
    for (std::size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                                 static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
    return true;
}

std::vector<HalfPeriod> wav_half_periods(const WavSound& sound) {
    std::vector<HalfPeriod> runs;
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        int sign = sound.samples[i] > 0 ? 1 : sound.samples[i] < 0 ? -1 : 0;
        if (runs.empty() || runs.back().sign != sign) runs.push_back({sign, i, 0});
        ++runs.back().length;
    }
    return runs;
}

std::vector<Tone> wav_tones(const WavSound& sound) {
    std::vector<Tone> tones;
    std::vector<HalfPeriod> runs = wav_half_periods(sound);
    std::size_t i = 0;
    while (i < runs.size()) {
        if (runs[i].sign == 0) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t total = runs[i].length;
        // Each run is compared with the one before it, not with the first, so a slow drift stays
        // one tone.
        while (j < runs.size() && runs[j].sign != 0 && close_lengths(runs[j].length, runs[j - 1].length)) {
            total += runs[j].length;
            ++j;
        }
        if (j - i >= 3) {
            double rate = sound.rate;
            // Two half periods make a cycle: at rate 44100, 4 runs of 50 samples give 44100 * 4 /
            // 400 = 441 Hz.
            tones.push_back({runs[i].start / rate, total / rate, rate * (j - i) / (2.0 * total)});
        }
        i = j;
    }
    return tones;
}
