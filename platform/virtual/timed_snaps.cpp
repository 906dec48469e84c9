/*
 * Parses a list of times from the environment and records a snap when the emulated clock reaches
 * each one. The start function fills the shared list and turns it latest first, so the check can
 * take due times cheaply from the back. Until start has run the list is empty and the check does
 * nothing.
 */
#include "platform/virtual/timed_snaps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/host/message_text.h"
#include "platform/pc/pc.h"
#include "platform/automation/report.h"

namespace {

std::vector<uint64_t> g_times_us;  // still to take, latest first
constexpr uint64_t kMaxUs = 86400ULL * 1000000;

}  // namespace

bool timed_snaps_parse(const std::string& text, std::vector<uint64_t>* times_us) {
    times_us->clear();
    std::size_t at = 0;
    // The <= lets an empty last item be seen: "1s," leaves at = 3 = size, the item is empty and
    // the list is refused.
    while (at <= text.size()) {
        std::size_t end = std::min(text.find(',', at), text.size());
        std::string item = text.substr(at, end - at);
        char* stop = nullptr;
        double value = std::strtod(item.c_str(), &stop);
        std::string unit = stop ? stop : "";
        double scale = unit == "s" ? 1e6 : unit == "ms" ? 1e3 : 0;
        // !(value >= 0) also refuses NaN, and the upper limit is tested before the cast, which is
        // undefined for a double too large for uint64_t.
        if (item.empty() || stop == item.c_str() || scale == 0 || !(value >= 0) || value * scale > kMaxUs) return false;
        times_us->push_back(static_cast<uint64_t>(value * scale));
        at = end + 1;
    }
    std::sort(times_us->begin(), times_us->end());
    return true;
}

void timed_snaps_start() {
    g_times_us.clear();
    const char* text = std::getenv("BATKIT_SNAP_AT");
    if (!text || !*text) return;
    if (!timed_snaps_parse(text, &g_times_us)) {
        std::fprintf(stderr, "%s: BATKIT_SNAP_AT: expected times like 1.5s or 300ms, comma separated, got \"%s\"\n",
                     pc().program_name.c_str(), message_safe(text).c_str());
        std::fflush(stderr);
        std::_Exit(125);  // before anything is drawn; the run's own ending would replace the status
    }
    std::reverse(g_times_us.begin(), g_times_us.end());
}

void timed_snaps_check(uint64_t now_us) {
    // A clock that jumps past several times takes one snap for each, duplicates included, all of
    // the same screen.
    while (!g_times_us.empty() && g_times_us.back() <= now_us) {
        report_record_snap();
        g_times_us.pop_back();
    }
}
