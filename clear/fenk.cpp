/*
 * Turns the arguments and the top-left cell's attribute into one decision, carries it out, then
 * shows the cursor and exits.
 */
#include "fenk.h"

#include "command_line.h"
#include "common/screen.h"
#include "effect.h"
#include "sound_effect.h"
#include "usage.h"

void fenk_run(int argc, char** argv) {
    screen_select();
    cursor_hide();
    // Must be read before clearing overwrites the cell.
    uint8_t screen_attr = screen_attr_at(0, 0);
    ClearDecision d = command_line_decide(argc, argv, screen_attr);
    switch (d.action) {
        // No break here or in the next case: a call that returned would run on into the fill.
        case ClearAction::kUsage: usage_show(d.attr);
        case ClearAction::kIncorrect: usage_incorrect(d.attr);
        case ClearAction::kFill: screen_fill(d.attr, ' '); break;
        case ClearAction::kOption: d.option->run(d.attr); break;
        case ClearAction::kPartial: effect_clear_rect(d.rect.top, d.rect.left, d.rect.bottom, d.rect.right, d.attr); break;
    }
    // After "/prt" the cursor stays where the run found it.
    if (d.action != ClearAction::kPartial) cursor_move(0, 0);
    cursor_show();
    if (sound_effect_started()) sound_stop();
    machine_exit(0);
}
