// skeldon's dispatcher and run parser on arbitrary argument lists (split at
// zero bytes, up to eight arguments after the option), and the operation
// they choose carried out on the in-process PC: the plan must stay on the
// screen, and nothing may be written outside page 0 of the screen memory.
// An input whose first byte is below 0x20 names one of the options by that
// byte and gives only the arguments, so the search spends its time there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/screen.h"
#include "fuzz/fuzz_arguments.h"
#include "job/command_line.h"
#include "job/run.h"
#include "platform/machine.h"

namespace {

constexpr uint8_t kFill = 0xA5;

constexpr const char* kOptions[] = {"/c",     "/prtsc",  "/crsr",  "/nvrt",  "/blink", "/brgt",  "/bbrt",
                                    "/inc",   "/dec",    "/cntr",  "/dcntr", "/vstr",  "/colr",  "/mvcur",
                                    "/cursz", "/sblink", "/snvrt", "/sbrgt", "/sbbrt", "/scolr", "/schr",
                                    "/line",  "/sbox",   "/chbx"};

void plan_check(const skeldon::Plan& p) {
    using skeldon::Action;
    switch (p.action) {
        case Action::kRun:
            if (p.run.row > 24 || p.run.col > 79 || p.run.count < 0) std::abort();
            if (p.run.count > (p.run.vertical ? 25 : 2000)) std::abort();
            break;
        case Action::kBox:
        case Action::kRectangle:
            if (p.box.top > p.box.bottom || p.box.bottom > 24 || p.box.left > p.box.right || p.box.right > 79)
                std::abort();
            break;
        case Action::kCursorMove:
            if (p.row > 24 || p.col > 79) std::abort();
            break;
        case Action::kCursorSize:
            if (p.start > 13 || p.end > 13) std::abort();
            break;
        case Action::kRefused:
            if (p.status < 0 || p.status > 255) std::abort();
            break;
        default: break;
    }
}

bool untouched(const uint8_t* memory, std::size_t from) {
    for (std::size_t i = from; i < kSegmentBytes; ++i)
        if (memory[i] != kFill) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzCommandLine line;
    if (size > 0 && data[0] < 0x20) {
        FuzzCommandLine args = fuzz_command_line("skeldon", data + 1, size - 1, 9);
        line.args = {"skeldon", kOptions[data[0] % (sizeof kOptions / sizeof kOptions[0])]};
        line.args.insert(line.args.end(), args.args.begin() + 1, args.args.end());
        for (const std::string& a : line.args) line.argv.push_back(a.c_str());
        line.argv.push_back(nullptr);
    } else {
        line = fuzz_command_line("skeldon", data, size, 10);
    }
    skeldon::Plan plan = skeldon::command_line_decide(line.argc(), line.argv.data(), 0x1E);
    plan_check(plan);
    // The pages end the program; print screen only waits and prints.
    if (plan.action == skeldon::Action::kUsage || plan.action == skeldon::Action::kChart ||
        plan.action == skeldon::Action::kPrintScreen)
        return 0;
    bios_video_set_mode(3);
    std::memset(video_memory(kColorSegment) + kPageBytes, kFill, kSegmentBytes - kPageBytes);
    std::memset(video_memory(kMonoSegment), kFill, kSegmentBytes);
    screen_select();
    int status = skeldon::plan_execute(plan);
    if (status < 0 || status > 255) std::abort();
    if (!untouched(video_memory(kColorSegment), kPageBytes) || !untouched(video_memory(kMonoSegment), 0)) std::abort();
    CursorState cursor = bios_cursor();
    if (cursor.row > 24 || cursor.col > 79) std::abort();
    return 0;
}
