// Fuzzes the key script parser (BATKIT_KEYS comes from outside) and plays
// what it accepts: no crash, no hang, waits within their bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/automation/key_script.h"
#include "platform/pc/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    auto events = key_script_parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!events) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const ScriptEvent& e : *events) {
        if (e.kind == ScriptEvent::kWait && e.wait_us > 86400000000ULL) std::abort();
        if ((e.kind == ScriptEvent::kMouse || e.kind == ScriptEvent::kClick) &&
            (e.row < 0 || e.row > 24 || e.col < 0 || e.col > 79))
            std::abort();
    }
    // Play it without snaps (they would grow the report across runs).
    std::vector<ScriptEvent> keys;
    for (const ScriptEvent& e : *events)
        if (e.kind != ScriptEvent::kSnap) keys.push_back(e);
    pc_reset(3);
    KeyScript script(std::move(keys));
    uint64_t now = 0;
    for (std::size_t guard = 0; guard <= events->size() * 2 + 2; ++guard) {
        script.collect(now);
        while (pc_key_pending()) pc_key_pop();
        auto due = script.next_due(now);
        if (!due) return 0;
        if (*due < now) std::abort();
        now = *due;
    }
    std::abort();  // a script must run out within a look or two per event
}
