// Fuzzes the reading of a compiled terminfo entry: any bytes as the file of
// a terminal type. It must never crash or read outside them, and every
// string it answers must lie inside the entry and hold no NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/terminal/key_capabilities.h"
#include "platform/terminal/terminfo.h"

namespace {

void check(const TerminfoEntry& entry, const std::string& name) {
    entry.flag(name);
    if (entry.number(name) < -1) std::abort();
    if (auto value = entry.string(name); value && value->find('\0') != std::string_view::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto entry = TerminfoEntry::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!entry) return 0;
    for (const char* name : {"bce", "colors", "rep", "ech", "blink", "csr", "indn", "rin", "smglr", "Tc", "Qn", "Zz"})
        check(*entry, name);
    for (const KeyCapability& key : key_capabilities()) check(*entry, key.name);
    return 0;
}
