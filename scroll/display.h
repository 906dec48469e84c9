// The scrolling displays: each saves the lines it draws on, shows frames
// until a key is pressed and puts the saved lines back.
#pragma once

#include "command_line.h"
#include "motion.h"

namespace pellivan {

// The colour of the message: the plan's colour, or the attribute of the
// screen cell that the mode looks at before anything is drawn.
uint8_t display_attribute(const Plan& plan);

// Draws one frame of the plan's display in the state `motion`, in `attr`
// (the rolling bar is drawn without saving the row under it).
void display_frame_draw(const Plan& plan, uint8_t attr, const Motion& motion);

// Runs the plan's display until a key (read and discarded) ends it.
// An empty message shows nothing and returns at once.
void display_run(const Plan& plan);

}  // namespace pellivan
