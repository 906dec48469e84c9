// The main flow of one VELK run: start, analysis, drawing, waiting, end.
#include "common/argfile.h"
#include "common/cursor.h"
#include "common/screen.h"
#include "message/run.h"
#include "message/settings.h"

namespace velk {

namespace {

MessageRun g_run;

constexpr const char* kWindowError[] = {"Message Box Exceeds Screen Width/Length.\n",
                                        "Check Number or length of Messages!\n", nullptr};
constexpr const char* kColorArgsError[] = {"Not Enough Arguments for Color Screen!\n", nullptr};

// The pages that wait for a key and keep the result their page set.
int wait_key_page(MessageRun& run) {
    idle_wait(false);
    return run.plan.result;
}

int wait_environment(MessageRun& run) {
    idle_wait(false);
    return run.plan.pending_result;  // set after the key
}

int wait_plain(MessageRun&) {
    idle_wait(false);
    return 0;
}

int wait_clock(MessageRun& run) { return clock_page_wait(run); }
int wait_ask(MessageRun&) { return question_ask(); }
int wait_timed(MessageRun& run) { return question_timed(run, kTimedQuestionSteps); }
int wait_short(MessageRun& run) { return question_timed(run, kShortQuestionSteps); }
int wait_text(MessageRun& run) { return input_text(run); }
int wait_number(MessageRun& run) { return input_number(run); }

struct WaitEntry {
    int page_type;
    int (*wait)(MessageRun& run);
};

// What runs once the window stands, by page type; others wait like a plain message.
constexpr WaitEntry kWaits[] = {
    {kPageTimeDate, wait_clock},         {kPageDisk, wait_key_page},     {kPageEnvironment, wait_environment},
    {kPageAsk, wait_ask},                {kPageInput, wait_text},        {kPageErrorlevel, wait_number},
    {kPageEquipment, wait_key_page},     {kPageTimedAsk, wait_timed},    {kPageShortAsk, wait_short},
    {kPageMemory, wait_key_page},
};

int run_wait(MessageRun& run) {
    for (const WaitEntry& entry : kWaits)
        if (entry.page_type == run.plan.page_type) return entry.wait(run);
    return wait_plain(run);
}

void screen_clear_home(uint8_t attr) {
    cursor_move(0, 0);
    screen_fill(attr, ' ');
}

Plan run_analyse(int argc, char** argv, uint8_t start_attr) {
    uint16_t segment = video_state().segment;
    Plan plan = command_line_decide(argc, argv, segment, info_page_build);
    if (plan.action != Action::kArgumentFile) return plan;
    const ArgumentList& list = load_argument_file(argv[1], kArgfileMessages, start_attr);
    return command_line_decide_forms(list.count, list.values, segment, info_page_build);
}

// Ctrl+C: the screen is cleared as at the end of a run.
void interrupted_end() {
    screen_clear_home(g_run.start_attr);
    cursor_show();
}

}  // namespace

MessageRun& message_run() { return g_run; }

void run_end(int result) {
    screen_clear_home(g_run.start_attr);
    cursor_show();
    machine_exit(result);
}

void run_error(const char* const* lines) {
    screen_clear_home(g_run.start_attr);
    for (const char* const* line = lines; *line != nullptr; ++line) console_printf("%s", *line);
    cursor_show();
    machine_exit(0);
}

void run(int argc, char** argv) {
    MessageRun& state = g_run;
    machine_answers_on_stdout();  // INPUT and the other answers, as `$(velk ...)` captures them
    screen_select();
    state.start_attr = screen_attr_at(12, 39);
    cursor_hide();

    state.plan = run_analyse(argc, argv, state.start_attr);
    switch (state.plan.action) {
    case Action::kHelp:
        show_usage_pages(kUsageSettings, state.start_attr, usage_body);
    case Action::kColorChart:
        show_color_chart(kChartSettings, state.start_attr);
    case Action::kColorArgsError:
        run_error(kColorArgsError);
    default:
        break;
    }

    // From here on Ctrl+C ends the run the way its own end does.
    machine_on_interrupt(interrupted_end);
    backdrop_draw(state.plan);
    MessageLayout layout = layout_for_lines(state.plan.lines, state.plan.prompt_kind);
    if (!layout.fits) run_error(kWindowError);
    message_window_draw(state, layout);
    state.result = run_wait(state);
    run_end(state.result);
}

}  // namespace velk
