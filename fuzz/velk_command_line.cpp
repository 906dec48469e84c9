// velk's command-line analysis and window layout on arbitrary argument
// lists: arguments are the input split at zero bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_arguments.h"
#include "message/velk.h"
#include "platform/machine.h"

using namespace velk;

namespace {
// Supplies made-up lines of growing length for a page type: type 3 adds lines of 0, 9 and 18
// characters, and zero or a negative type adds none. The empty first line exercises the layout
// too.
void page_lines(int page_type, Plan& plan) {
    for (int i = 0; i < page_type; ++i) plan.lines.push_back(std::string(static_cast<std::size_t>(i) * 9, 'x'));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzCommandLine line = fuzz_command_line("velk", data, size);
    int argc = line.argc();
    for (uint16_t segment : {kColorSegment, kMonoSegment}) {
        Plan plan = command_line_decide(argc, line.argv.data(), segment, page_lines);
        if (plan.action == Action::kArgumentFile)
            plan = command_line_decide_forms(argc, line.argv.data(), segment, page_lines);
        // The line count is checked ahead of the layout, which takes these lines.
        if (plan.lines.size() > 30) __builtin_trap();
        MessageLayout layout = layout_for_lines(plan.lines, plan.prompt_kind);
        // The limits bind only a layout that reports it fits; otherwise its coordinates are
        // ignored.
        if (layout.fits && (layout.top < 0 || layout.left < 0 || layout.bottom > 23 || layout.right > 76))
            __builtin_trap();
    }
    return 0;
}
