// BIOS keyboard services over the backend's key source. Every call that
// asks for a key is a "key look": the backend moves arrived keys into the
// BIOS buffer (and the key script records its snaps there). Reading a key
// that a status call has just reported is part of that same look, so a
// poll (status, then read) is one look, not two.
#include <cstdio>
#include <optional>
#include <string>

#include "pc.h"

namespace {

void key_look() { pc().backend->keys_collect(pc().now_us); }

// A program that polls while no key can come any more is stopped after this
// much emulated time of polling.
constexpr uint64_t kExhaustedPollingUs = 600'000'000;
std::optional<uint64_t> g_exhausted_since_us;

[[noreturn]] void stop_without_keys() {
    std::string reason = pc().backend->no_keys_reason();
    std::fprintf(stderr, "%s: waiting for a key, but %s\n", pc().program_name.c_str(), reason.c_str());
    machine_exit(124);
}

}  // namespace

bool bios_key_ready() {
    key_look();
    if (pc_key_pending()) return true;
    if (!pc().backend->keys_exhausted()) {
        g_exhausted_since_us.reset();
    } else if (!g_exhausted_since_us) {
        g_exhausted_since_us = pc().now_us;
    } else if (pc().now_us - *g_exhausted_since_us >= kExhaustedPollingUs) {
        stop_without_keys();
    }
    return false;
}

uint16_t bios_key_read() {
    if (!pc_key_pending()) key_look();
    while (!pc_key_pending()) {
        machine_present();
        std::optional<uint64_t> look_at = pc().backend->keys_wait(pc().now_us);
        if (!look_at) stop_without_keys();
        if (*look_at > pc().now_us) pc_advance_us(*look_at - pc().now_us);
        key_look();
    }
    return pc_key_pop();
}

uint8_t bios_shift_state() { return pc().bda[0x17]; }

uint32_t key_wait_steps(uint32_t steps, uint32_t step_us) {
    for (uint32_t waited = 0; waited < steps; ++waited) {
        if (bios_key_ready()) return waited;
        bios_wait_us(step_us);
    }
    return steps;
}
