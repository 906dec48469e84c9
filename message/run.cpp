// The main flow of one VELK run: start, analysis, drawing, waiting, end.
#include "common/argfile.h"
#include "common/help.h"
#include "common/screen.h"
#include "message/run.h"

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

MessagePlan run_analyse(int argc, char** argv, uint8_t start_attr) {
    uint16_t segment = video_state().segment;
    MessagePlan plan = command_line_analyse(argc, argv, segment, info_page_build);
    if (plan.action != PlanAction::kArgumentFile) return plan;
    const ArgumentList& list = load_argument_file(argv[1], Program::kVelk, start_attr);
    return command_line_analyse_forms(list.count, list.values, segment, info_page_build);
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

void velk_main(int argc, char** argv) {
    MessageRun& run = g_run;
    screen_select();
    run.start_attr = screen_attr_at(12, 39);
    cursor_hide();

    run.plan = run_analyse(argc, argv, run.start_attr);
    switch (run.plan.action) {
    case PlanAction::kHelp:
        show_usage_pages(Program::kVelk, run.start_attr, usage_body);
    case PlanAction::kColorChart:
        show_color_chart(Program::kVelk, run.start_attr);
    case PlanAction::kColorArgsError:
        run_error(kColorArgsError);
    default:
        break;
    }

    backdrop_draw(run.plan);
    MessageLayout layout = layout_for_lines(run.plan.lines, run.plan.prompt_kind);
    if (!layout.fits) run_error(kWindowError);
    message_window_draw(run, layout);
    run.result = run_wait(run);
    run_end(run.result);
}
