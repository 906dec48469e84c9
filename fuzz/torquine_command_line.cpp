// torquine's command-line decision, page plan and page steps on arbitrary
// argument lists: arguments are the input split at zero bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_arguments.h"
#include "menu/clock_text.h"
#include "menu/command_line.h"
#include "menu/page_plan.h"
#include "platform/machine.h"

namespace {

// Walks the page plan from page 1 up and traps at the first broken rule. The selection count is
// checked before page_plan_make sees the list, so planning runs only on 1 to kMaxSelections
// entries.
void check_menu(const torquine::Plan& plan) {
    using namespace torquine;
    int total = static_cast<int>(plan.selections.size());
    if (total < 1 || total > kMaxSelections) __builtin_trap();
    PagePlan pages = page_plan_make(plan.title, plan.selections);
    int next_selection = 1;
    for (int p = 1; p <= pages.count; ++p) {
        const MenuPage& page = pages.pages[p - 1];
        // The pages must split the selections without gap or overlap: if page 1 ends at selection
        // 10, page 2 must begin at 11.
        if (page.first != next_selection || page.last < page.first || page.rows > 19) __builtin_trap();
        next_selection = page.last + 1;
        PageFrame frame = page_frame(page);
        if (frame.top < 1 || frame.bottom > 24) __builtin_trap();
        // Entry 0 is tried as well as each entry on the page. A next_page of 0 carries an
        // errorlevel as the result, and errorlevel 0 is accepted for entry 0 alone.
        for (int entry = 0; entry <= page.entries; ++entry) {
            PageStep step = page_step(pages, p, entry);
            if (step.next_page < 0 || step.next_page > pages.count) __builtin_trap();
            if (step.next_page == 0 && (step.errorlevel < 0 || step.errorlevel > total)) __builtin_trap();
            if (step.next_page == 0 && entry > 0 && step.errorlevel == 0) __builtin_trap();
        }
    }
    if (next_selection != total + 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzCommandLine line = fuzz_command_line("torquine", data, size);
    for (uint16_t segment : {kColorSegment, kMonoSegment}) {
        torquine::Plan plan = torquine::command_line_decide(line.argc(), line.argv.data(), segment);
        // The second decision replaces the plan before the menu check, so menus from either route
        // are checked.
        if (plan.action == torquine::Action::kArgumentFile)
            plan = torquine::command_line_decide_forms(line.argc(), line.argv.data(), segment);
        if (plan.action == torquine::Action::kMenu) check_menu(plan);
    }
    return 0;
}
