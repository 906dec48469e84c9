/*
 * Builds the table that ties terminfo names to keys and modifiers: function keys first, then plain
 * keys, then the modified forms. KeyDecoder looks names up here, going on from its last match, so
 * the order of entries affects how long that search takes, not what it finds.
 */
#include "platform/terminal/key_capabilities.h"

#include "platform/pc/key_words.h"
#include "platform/terminal/key_sequence.h"

namespace {

std::vector<KeyCapability> make_capabilities() {
    std::vector<KeyCapability> caps;
    for (int n = 1; n <= 63; ++n) caps.push_back({"kf" + std::to_string(n), nullptr, n, kModNone});
    static constexpr struct {
        const char* name;
        const char* key;
        uint8_t mods;
    } kPlain[] = {
        {"kcuu1", "Up", kModNone},     {"kcud1", "Down", kModNone},  {"kcub1", "Left", kModNone},
        {"kcuf1", "Right", kModNone},  {"khome", "Home", kModNone},  {"kend", "End", kModNone},
        {"kich1", "Ins", kModNone},    {"kdch1", "Del", kModNone},   {"knp", "PgDn", kModNone},
        {"kpp", "PgUp", kModNone},     {"kbs", "Bksp", kModNone},    {"kent", "Enter", kModNone},
        {"kcbt", "Tab", kModShift},    {"kri", "Up", kModShift},     {"kind", "Down", kModShift},
    };
    for (const auto& p : kPlain) caps.push_back({p.name, p.key, 0, p.mods});
    // "kLFT" is Shift+Left; "kLFT5" the same key with parameter 5 (Ctrl).
    static constexpr struct {
        const char* stem;
        const char* key;
    } kModified[] = {
        {"UP", "Up"},   {"DN", "Down"}, {"LFT", "Left"}, {"RIT", "Right"}, {"HOM", "Home"},
        {"END", "End"}, {"IC", "Ins"},  {"DC", "Del"},   {"NXT", "PgDn"},  {"PRV", "PgUp"},
    };
    for (const auto& m : kModified) {
        caps.push_back({std::string("k") + m.stem, m.key, 0, kModShift});
        // Parameter 2 would be Shift alone, which the name without a digit already covers. The
        // rest carry their modifier bits plus one: 3 is Alt (bits 2), 8 is Shift, Alt and Ctrl
        // (bits 7).
        for (int parameter = 3; parameter <= 8; ++parameter)
            caps.push_back({std::string("k") + m.stem + std::to_string(parameter), m.key, 0,
                            key_sequence_modifiers(parameter)});
    }
    return caps;
}

}  // namespace

const std::vector<KeyCapability>& key_capabilities() {
    // Built on the first call and never changed after, so references to its entries stay good.
    static const std::vector<KeyCapability> caps = make_capabilities();
    return caps;
}
