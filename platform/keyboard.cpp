// BIOS keyboard services over the backend's key source. Every call that
// asks for a key is a "key look": the backend moves arrived keys into the
// BIOS buffer (and the key script records its snaps there).
#include <cstdio>
#include <string>

#include "pc.h"

namespace {

void key_look() { pc().backend->keys_collect(pc().now_us); }

[[noreturn]] void stop_without_keys() {
    std::string reason = pc().backend->no_keys_reason();
    std::fprintf(stderr, "%s: waiting for a key, but %s\n", pc().program_name.c_str(), reason.c_str());
    machine_exit(124);
}

}  // namespace

bool bios_key_ready() {
    key_look();
    return pc_key_pending();
}

uint16_t bios_key_read() {
    key_look();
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
