// The run's pseudo-random generator: the classic linear congruential
// generator with 15-bit results, so a fixed seed gives the same numbers on
// every host (the screen saver and the effects depend on nothing more).
#pragma once

#include <cstdint>

constexpr int kRandomMax = 32767;

// Starts the sequence again from seed (the generator starts as if seeded with 1).
void random_seed(uint32_t seed);

// The next number, 0 .. kRandomMax.
int random_next();

// The next number modulo n (n > 0).
int random_below(int n);
