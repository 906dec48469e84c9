// The frame a renderer presents: page 0, its write marks, the BIOS cursor,
// the blink mode and the mouse pointer drawn over the cell under it.
#pragma once

#include "platform/terminal/renderer.h"

RenderFrame pc_frame();

// The same into a frame kept from one to the next: an animation's frames
// fill the same memory instead of a fresh 6 KB each.
void pc_frame_into(RenderFrame& frame);
