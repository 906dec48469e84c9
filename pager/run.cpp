/*
 * Takes one run from screen selection to exit: the command line becomes a plan, and a viewing plan
 * opens the file, draws frame and first page, then hands control to the key loop. The colour and
 * the file handle sit at file level because finish takes no arguments and is also registered for
 * interrupts.
 */
#include "run.h"

#include "command_line.h"
#include "common/cursor.h"
#include "common/screen.h"
#include "frame.h"
#include "keys.h"
#include "pager.h"
#include "settings.h"
#include "sounds.h"
#include "stream.h"
#include "usage.h"

namespace murlo {

namespace {

uint8_t g_screen_attr = 0x07;
int g_file = -1;

// The end of every run that got past the command line: the sound kit
// stopped, the file closed, the screen cleared to the colour it had.
void finish() {
    sounds_stop();
    dos_file_close(g_file);
    g_file = -1;
    screen_fill(g_screen_attr, ' ');
    cursor_move(0, 0);
    cursor_show();
}

[[noreturn]] void cannot_open(const char* path) {
    screen_fill(g_screen_attr, ' ');
    console_printf("MURLO Can't Open %s \n", path);
    console_printf("Check File or Path Name !\n");
    stdout_write("\a", 1);
    cursor_show();
    machine_exit(0);
}

void view(const char* path, uint8_t text_attr) {
    g_file = dos_file_open(path);
    if (g_file < 0) cannot_open(path);
    machine_on_interrupt(finish);
    frame_draw(path, text_attr);
    // The source gets the address of g_file, so every read uses whatever handle this variable
    // holds at that moment.
    pager_reset(stream_dos_file(&g_file), text_attr);
    pager_show_page();
    sounds_start();
    keys_run();
}

}  // namespace

void run(int argc, char** argv) {
    screen_select();
    // Must come before anything is drawn, since each clearing fill uses this colour.
    g_screen_attr = screen_attr_at(0, 0);
    cursor_hide();
    Plan plan = command_line_decide(argc, argv, g_screen_attr);
    switch (plan.action) {
        case Action::kUsage: show_usage_pages(kUsageSettings, g_screen_attr, usage_body);
        case Action::kChart: show_color_chart(kChartSettings, g_screen_attr);
        case Action::kView: view(plan.path, plan.text_attr); break;
        case Action::kNothing: break;
    }
    finish();
    machine_exit(0);
}

}  // namespace murlo
