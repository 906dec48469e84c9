// The classic rand()/srand() linear congruential generator, kept here so
// that a seed gives the same sequence on every host and C library.
#include "random.h"

namespace {

uint32_t g_state = 1;

}  // namespace

void random_seed(uint32_t seed) { g_state = seed; }

int random_next() {
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>((g_state / 65536u) % 32768u);
}

int random_below(int n) { return random_next() % n; }
