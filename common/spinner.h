// The spinner that turns while a program waits: four characters shown in
// turn in one cell ("|", "/", a line, "\\").
#pragma once

#include <cstdint>

constexpr int kSpinnerPhases = 4;
constexpr uint8_t kSpinnerChars[kSpinnerPhases] = {0x7C, 0x2F, 0xC4, 0x5C};

// The character of phase (taken modulo 4) and the phase after it.
constexpr uint8_t spinner_char(int phase) { return kSpinnerChars[phase & (kSpinnerPhases - 1)]; }
constexpr int spinner_next(int phase) { return (phase + 1) & (kSpinnerPhases - 1); }
