// The frame a renderer presents: page 0, its write marks, the BIOS cursor,
// the blink mode and the mouse pointer drawn over the cell under it.
#pragma once

#include "platform/terminal/renderer.h"

RenderFrame pc_frame();
