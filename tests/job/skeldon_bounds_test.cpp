// However odd the arguments, skeldon writes nothing outside the 2000 cells
// of the screen: every option with argument lists drawn from edge values,
// carried out on the in-process PC in colour and monochrome mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/screen.h"
#include "job/command_line.h"
#include "job/run.h"
#include "support/test_machine.h"

namespace {

constexpr uint8_t kFill = 0xA5;

const char* const kOptions[] = {"/nvrt",  "/blink", "/brgt",  "/bbrt",  "/vstr", "/colr", "/mvcur", "/cursz",
                                "/crsr",  "/sblink", "/snvrt", "/sbrgt", "/sbbrt", "/scolr", "/schr", "/line",
                                "/sbox",  "/chbx",  "/cntr",  "/inc",   "/dec",  "/dcntr"};

// Argument lists are built slot by slot in the order the options read
// them, from values at and just past every limit; "" in a slot's list
// means the slot is left out (an argument of its own is written "\"\"").
struct Slot {
    std::vector<std::string> values;
};
const Slot kSlots[] = {
    {{"", "+0", "+31", "+256", "+-1", "+"}},                          // colour
    {{"", "H", "v", "sd", "DS", "d", "s", "176", "300"}},            // direction, style or code
    {{"0", "1", "24", "25", "-1", "65535", "25x"}},                   // row or top
    {{"0", "79", "80", "-1", "1", "40000"}},                          // column or left
    {{"", "0", "1", "24", "25", "26", "79", "80", "2000", "2001", "-1"}},  // count slot or bottom
    {{"", "0", "78", "79", "80", "-1"}},                              // right
    {{"", "A", "+255", "+256", "\"\"", "\xFF"}},                       // character
};

bool untouched(const uint8_t* memory, std::size_t from) {
    for (std::size_t i = from; i < kSegmentBytes; ++i)
        if (memory[i] != kFill) return false;
    return true;
}

TEST(SkeldonBounds, OddArgumentsStayOnTheScreen) {
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (uint8_t mode : {uint8_t{3}, uint8_t{7}}) {
        for (const char* option : kOptions) {
            for (int trial = 0; trial < 1000; ++trial) {
                std::vector<std::string> args = {"skeldon", option};
                for (const Slot& slot : kSlots) {
                    const std::string& value = slot.values[next() % slot.values.size()];
                    if (value == "\"\"") args.push_back("");
                    else if (!value.empty()) args.push_back(value);
                }
                std::vector<const char*> argv;
                for (const std::string& a : args) argv.push_back(a.c_str());
                argv.push_back(nullptr);

                test_machine_reset("", mode);
                uint8_t* own = video_memory(mode == 7 ? kMonoSegment : kColorSegment);
                uint8_t* other = video_memory(mode == 7 ? kColorSegment : kMonoSegment);
                std::memset(own + kPageBytes, kFill, kSegmentBytes - kPageBytes);
                std::memset(other, kFill, kSegmentBytes);
                screen_select();
                skeldon::Plan plan = skeldon::command_line_decide(static_cast<int>(args.size()), argv.data(),
                                                                  screen_attr_at(0, 0));
                if (plan.action == skeldon::Action::kUsage || plan.action == skeldon::Action::kChart) continue;
                int status = skeldon::plan_execute(plan);
                std::string what = std::string("mode ") + std::to_string(mode);
                for (const std::string& a : args) what += " [" + a + "]";
                ASSERT_TRUE(status >= 0 && status <= 255) << what;
                ASSERT_TRUE(untouched(own, kPageBytes)) << what;
                ASSERT_TRUE(untouched(other, 0)) << what;
                CursorState cursor = bios_cursor();
                ASSERT_TRUE(cursor.row < 25 && cursor.col < 80) << what;
            }
        }
    }
}

}  // namespace
