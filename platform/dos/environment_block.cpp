// The parent environment block. On a POSIX host the block starts as a copy
// of the program's own environment (PC text, in order), in a fixed size
// given by BATKIT_ENVSIZE (default 32768, a multiple of 16 below 64 KiB).
// There is a block only when the shell function asked for a hand-off
// (BATKIT_ENVFILE); otherwise the programs find no parent environment, as
// under DOS when there is none. The variable the shell function adds for the
// hand-off is the kit's plumbing, not the user's environment: it is left out
// of both, so no answer counts or matches it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>

#include "platform/dos/environment_handoff.h"
#include "platform/dos/host_services.h"
#include "platform/host/setup_error.h"
#include "platform/machine.h"
#include "platform/host/message_text.h"
#include "platform/automation/report.h"

extern char** environ;

namespace {

constexpr unsigned long kDefaultSize = 32768;
constexpr unsigned long kLargestSize = 65520;

std::vector<std::string> g_own;  // read when first asked for (own_strings)
bool g_own_read = false;
std::vector<std::string> g_start;  // the strings the block was built with
std::vector<uint8_t> g_bytes;
EnvironmentBlock g_block{nullptr, 0};
std::string g_handoff_path;
std::vector<std::string> g_handed_out;  // values set while there is no parent environment

uint16_t block_size() {
    const char* text = std::getenv("BATKIT_ENVSIZE");
    if (text == nullptr || *text == 0) return kDefaultSize;
    char* end = nullptr;
    errno = 0;
    unsigned long size = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != 0 || text[0] == '-' || size == 0) {
        setup_error(std::string("BATKIT_ENVSIZE: cannot use \"") + text + "\"");
    }
    size = std::min((size + 15) / 16 * 16, kLargestSize);
    return static_cast<uint16_t>(size);
}

// BATKIT_ENVFILE=... : added by the shell function for this run only.
bool handoff_variable(const char* text) { return std::strncmp(text, "BATKIT_ENVFILE=", 15) == 0; }

// The program's own environment as PC text, converted at the first use:
// most runs never look at it, and a shell can hold thousands of variables.
// The length a host string has at least as PC text: one character per
// UTF-8 sequence (text that is not UTF-8 is taken byte for byte, longer).
std::size_t pc_length_at_least(const char* text) {
    std::size_t length = 0;
    for (const char* c = text; *c != 0; ++c) length += (static_cast<uint8_t>(*c) & 0xC0) != 0x80;
    return length;
}

const std::vector<std::string>& own_strings() {
    if (!g_own_read) {
        for (char** text = environ; text != nullptr && *text != nullptr; ++text)
            if (!handoff_variable(*text)) g_own.push_back(machine_text_from_host(*text));
        g_own_read = true;
    }
    return g_own;
}

}  // namespace

void environment_start() {
    g_own.clear();
    g_own_read = false;
    g_start.clear();
    g_bytes.clear();
    g_block = {nullptr, 0};
    g_handed_out.clear();
    const char* path = std::getenv("BATKIT_ENVFILE");
    g_handoff_path = path ? path : "";
    if (g_handoff_path.empty()) return;

    uint16_t size = block_size();
    g_bytes.assign(size, 0);
    std::size_t at = 0;
    // Each string needs its zero, and the list its end marker after it.
    // Strings that cannot fit are passed by unconverted: a shell can hold
    // thousands of variables, a block a few hundred.
    for (char** host = environ; host != nullptr && *host != nullptr; ++host) {
        if (handoff_variable(*host) || at + pc_length_at_least(*host) + 2 > size) continue;
        std::string text = machine_text_from_host(*host);
        if (at + text.size() + 2 > size) continue;
        std::memcpy(g_bytes.data() + at, text.data(), text.size());
        at += text.size() + 1;
        g_start.push_back(std::move(text));
    }
    g_block = {g_bytes.data(), size};
}

EnvironmentBlock* dos_parent_environment() { return g_block.bytes ? &g_block : nullptr; }

const std::vector<std::string>& dos_own_environment() { return own_strings(); }

void environment_hand_out(const char* name, const char* value) {
    (void)name;  // the caller names the variable on its side of the pipe
    g_handed_out.emplace_back(value);
}

bool environment_hands_out_to_stdout() { return g_handoff_path.empty() && isatty(STDOUT_FILENO) == 0; }

std::string environment_hand_out_note() {
    if (g_handed_out.empty() || !g_handoff_path.empty() || isatty(STDOUT_FILENO) == 0) return "";
    return std::string(machine_program_name()) +
           ": the answer could not be handed back to the shell; source batkit.sh first (. batkit.sh) "
           "or capture it: value=$(" + machine_program_name() + " ...)\n";
}

std::string environment_finish() {
    // The changes are worked out only for the report and the hand-off file.
    bool report = report_wanted();
    EnvironmentChanges changes;
    if (g_block.bytes && (report || !g_handoff_path.empty()))
        changes = environment_changes(g_start, environment_block_strings(g_block.bytes, g_block.size));
    if (report) report_set_section("env", environment_handoff_json(changes));
    if (g_handoff_path.empty()) {
        // Nothing handed out asks nothing of standard output.
        if (g_handed_out.empty() || !environment_hands_out_to_stdout()) return "";
        for (const std::string& value : g_handed_out) {
            std::string line = machine_text_to_host(value) + "\n";
            stdout_write(line.data(), line.size());
        }
        return "";
    }
    std::string problem;
    if (!environment_handoff_write(g_handoff_path, environment_handoff_script(changes), &problem))
        return "could not write the environment to " + message_quote(g_handoff_path) + ": " + problem;
    return "";
}
