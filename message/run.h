// The run of VELK on the screen: its state and the parts that draw and wait.
//
// One run: start (screen, start attribute, hidden cursor), analysis into a
// Plan, backdrop, window, the waiting routine of the page type, end.
// Every way out clears the screen in the start attribute except the help
// pages and the colour chart, which leave their text standing.
#pragma once

#include <cstdint>

#include "common/window.h"
#include "message/velk.h"

namespace velk {

struct MessageRun {
    uint8_t start_attr = 0;  // attribute of the cell at row 12, column 39 before drawing
    Plan plan;
    WindowFrame window{};
    int width = 0;      // W = right - left, for centring and the pages
    int input_row = 0;  // screen row of the input field (prompt kinds 2 and 3)
    int result = 0;     // the errorlevel
};

// The state of this run.
MessageRun& message_run();

// ---- run.cpp

// The whole run; never returns.
[[noreturn]] void run(int argc, char** argv);

// Clears the screen to the start attribute, homes and shows the cursor and
// ends with result as the errorlevel.
[[noreturn]] void run_end(int result);

// Clears to the start attribute, prints the lines (a null ends them) to the
// console, shows the cursor and ends with errorlevel 0.
[[noreturn]] void run_error(const char* const* lines);

// ---- backdrop.cpp

// Fills the screen with the plan's backdrop: a tiled text or a fill character.
void backdrop_draw(const Plan& plan);

// ---- message_window.cpp

// Draws the frame, the lines and the prompt lines of the layout and notes
// the window, its width and the input row in the run.
void message_window_draw(MessageRun& run, const MessageLayout& layout);

// ---- idle_wait.cpp

// Waits for a key, starting the screen saver after about 264 s without one;
// the key that ends the saver is swallowed. Answers the key word.
uint16_t idle_wait(bool cursor_visible);

// The minute the saver seeds its generator with: that of the last time read.
uint8_t idle_seed_minute();

// ---- questions.cpp

constexpr int kTimedQuestionSteps = 2550;  // "/task", about 283 s
constexpr int kShortQuestionSteps = 100;   // "/sask", about 11 s

// "/ask": 1 for y, 0 for n; other keys are ignored.
int question_ask();
// "/task" and "/sask": 1 for y or when the steps run out, 0 for n.
int question_timed(const MessageRun& run, int steps);

// ---- input.cpp

// "/npt": reads a text and sets INPUT in the parent environment; 1 when set.
int input_text(const MessageRun& run);
// "/erl": reads a number, 0-255.
int input_number(const MessageRun& run);

// Hands the typed text to the parent environment as INPUT (leading blanks
// dropped, upper case); 1 when a value was handed over.
int input_environment_result(const char* typed);

// ---- info_pages.cpp

// Builds the lines of the information page of page_type (the PageBuilder
// of the real run).
void info_page_build(int page_type, Plan& plan);

// ---- clock_page.cpp

// "/td": keeps the time and a spinner running until a key; answers the
// hour of the last time read, 1-24.
int clock_page_wait(const MessageRun& run);

// ---- usage.cpp

// The body lines of usage page 0 or 1.
void usage_body(int page);

}  // namespace velk
