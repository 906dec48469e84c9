// The main flow of one TORQUINE run: start, decision, menu pages, end.
#include "common/argfile.h"
#include "common/help.h"
#include "common/cursor.h"
#include "common/screen.h"
#include "menu/run.h"
#include "menu/settings.h"

namespace torquine {

namespace {

MenuRun g_run;

constexpr const char* kColorArgsError[] = {"Not enough Arguments to make a color Menu!\n", nullptr};
constexpr const char* kNoSelections[] = {"No Menu Selections Given!\n", "A Menu needs at least one Selection.\n",
                                         nullptr};
constexpr const char* kTooManySelections[] = {"Too Many Menu Selections!\n",
                                              "A Menu holds up to 48 Selections.\n", nullptr};

// Clears to the saved colour, homes the cursor, prints the lines and ends
// with errorlevel 0.
[[noreturn]] void run_refuse(const char* const* lines) {
    screen_fill(g_run.saved_attr, ' ');
    cursor_move(0, 0);
    for (const char* const* line = lines; *line != nullptr; ++line) console_printf("%s", *line);
    cursor_show();
    machine_exit(0);
}

// Shows pages until a choice or Esc; answers the errorlevel.
int menu_run(MenuRun& run) {
    run.pages = page_plan_make(run.plan.title, run.plan.selections);
    run.page = 1;
    for (;;) {
        menu_draw_page(run);
        menu_write_entries(run);
        int chosen = menu_choose(run);
        PageStep step = page_step(run.pages, run.page, chosen);
        if (step.next_page == 0) return step.errorlevel;
        run.page = step.next_page;
    }
}

// An interrupt that still reaches the run (Ctrl+C is a key while the menu
// runs, but a signal from elsewhere is not): leave the screen as Esc would.
void interrupt_ending() {
    cursor_move(0, 0);
    screen_fill(g_run.saved_attr, ' ');
    cursor_show();
}

}  // namespace

MenuRun& menu_state() { return g_run; }

void run_end(int result) {
    machine_ctrl_c_as_key(false);
    cursor_move(0, 0);
    screen_fill(g_run.saved_attr, ' ');
    cursor_show();
    machine_exit(result);
}

void run(int argc, char** argv) {
    MenuRun& state = g_run;
    state.hot_keys = machine_hot_keys_on();
    screen_select();
    state.saved_attr = screen_attr_at(12, 39);
    cursor_hide();

    uint16_t segment = video_state().segment;
    state.plan = command_line_decide(argc, argv, segment);
    if (state.plan.action == Action::kArgumentFile) {
        const ArgumentList& list = load_argument_file(argv[1], kArgfileMessages, state.saved_attr);
        state.plan = command_line_decide_forms(list.count, list.values, segment);
    }
    switch (state.plan.action) {
    case Action::kUsage:
        show_usage_pages(kUsageSettings, state.saved_attr, usage_body);
    case Action::kColorChart:
        show_color_chart(kChartSettings, state.saved_attr);
    case Action::kColorArgsError:
        run_refuse(kColorArgsError);
    case Action::kNoSelections:
        run_refuse(kNoSelections);
    case Action::kTooManySelections:
        run_refuse(kTooManySelections);
    case Action::kClear:
    case Action::kArgumentFile:
        run_end(0);
    case Action::kMenu:
        break;
    }
    machine_on_interrupt(interrupt_ending);
    machine_ctrl_c_as_key(true);
    run_end(menu_run(state));
}

}  // namespace torquine
