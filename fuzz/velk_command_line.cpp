// velk's command-line analysis and window layout on arbitrary argument
// lists: arguments are the input split at zero bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "message/velk.h"
#include "platform/machine.h"

namespace {
void page_lines(int page_type, MessagePlan& plan) {
    for (int i = 0; i < page_type; ++i) plan.lines.push_back(std::string(static_cast<std::size_t>(i) * 9, 'x'));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"velk"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    for (uint16_t segment : {kColorSegment, kMonoSegment}) {
        MessagePlan plan = command_line_analyse(argc, argv.data(), segment, page_lines);
        if (plan.action == PlanAction::kArgumentFile)
            plan = command_line_analyse_forms(argc, argv.data(), segment, page_lines);
        if (plan.lines.size() > 30) __builtin_trap();
        MessageLayout layout = layout_for_lines(plan.lines, plan.prompt_kind);
        if (layout.fits && (layout.top < 0 || layout.left < 0 || layout.bottom > 23 || layout.right > 76))
            __builtin_trap();
    }
    return 0;
}
