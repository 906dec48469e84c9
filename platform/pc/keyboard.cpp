// BIOS keyboard services over the backend's key source. Every call that
// asks for a key is a "key look": the backend moves arrived keys into the
// BIOS buffer (and the key script records its snaps there). Reading a key
// that a status call has just reported is part of that same look, so a
// poll (status, then read) is one look, not two.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/frame_path.h"
#include "platform/pc/pc.h"

namespace {

BATKIT_FRAME_PATH void key_look() { pc().backend->keys_collect(pc().now_us); }

std::optional<uint64_t> g_exhausted_since_us;

[[noreturn]] void stop_without_keys() {
    std::string reason = pc().backend->no_keys_reason();
    machine_warn("waiting for a key, but " + reason);
    machine_exit(124);
}

}  // namespace

BATKIT_FRAME_PATH bool bios_key_ready() {
    key_look();
    if (pc_key_pending()) return true;
    if (!pc().backend->keys_exhausted()) {
        g_exhausted_since_us.reset();
        return false;
    }
    if (!g_exhausted_since_us) g_exhausted_since_us = pc().now_us;
    if (pc().now_us - *g_exhausted_since_us >= pc().backend->exhausted_polling_us()) stop_without_keys();
    return false;
}

uint16_t bios_key_read() {
    if (!pc_key_pending()) key_look();
    while (!pc_key_pending()) {
        machine_present();
        machine_waiting_for_key();
        std::optional<uint64_t> look_at = pc().backend->keys_wait(pc().now_us);
        if (!look_at) stop_without_keys();
        if (*look_at > pc().now_us) pc_advance_us(*look_at - pc().now_us);
        key_look();
    }
    return pc_key_pop();
}

uint8_t bios_shift_state() { return pc().bda[0x17]; }

// The polling loop "look; if no key, wait a step" is the reference: on a
// backend that sleeps, the steps without a key are slept through in one
// go, and a key that arrives mid-step makes the clock jump to the end of
// that step, where the loop's next look would have found it.
BATKIT_FRAME_PATH uint32_t key_wait_steps(uint32_t steps, uint32_t step_us) {
    uint32_t waited = 0;
    while (waited < steps) {
        if (bios_key_ready()) return waited;
        uint32_t left = steps - waited;
        uint64_t start = pc().now_us;
        machine_present();
        machine_waiting_for_key();
        std::optional<uint64_t> reached = pc().backend->keys_idle(start, start + uint64_t{left} * step_us);
        if (!reached) {
            bios_wait_us(step_us);
            ++waited;
            continue;
        }
        // A key: the look at the end of the step it arrived in finds it.
        // No key (the input ended): only the whole steps that passed.
        uint64_t passed = *reached - start;
        uint64_t whole = step_us == 0 ? left : pc_key_pending() ? std::max<uint64_t>(1, (passed + step_us - 1) / step_us)
                                                                 : passed / step_us;
        uint32_t steps_passed = static_cast<uint32_t>(std::min<uint64_t>(left, whole));
        uint64_t jump = uint64_t{steps_passed} * step_us;
        pc().backend->clock_rebase(start + jump);
        pc_advance_us(jump);
        waited += steps_passed;
    }
    return steps;
}

BATKIT_FRAME_PATH void bios_wait_us_or_key(uint32_t us) {
    uint64_t start = pc().now_us;
    machine_present();
    std::optional<uint64_t> reached = pc().backend->keys_idle(start, start + us);
    // Ended early by a key: real time catches up with the emulated clock
    // here instead of sleeping out the rest of the wait.
    if (reached && *reached < start + us) pc().backend->clock_rebase(start + us);
    bios_wait_us(us);
}
