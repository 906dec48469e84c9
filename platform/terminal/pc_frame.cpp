#include "platform/terminal/pc_frame.h"

#include <cstring>

#include "platform/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/pc.h"

RenderFrame pc_frame() {
    RenderFrame frame;
    pc_frame_into(frame);
    return frame;
}

void pc_frame_into(RenderFrame& frame) {
    const auto& bda = pc().bda;
    std::memcpy(frame.cells, pc_page0(), sizeof frame.cells);
    frame.written = pc().written;
    frame.cursor_row = bda[kBdaCursorRow];
    frame.cursor_col = bda[kBdaCursorCol];
    frame.cursor_start = bda[kBdaCursorStart];
    frame.cursor_end = bda[kBdaCursorEnd];
    frame.blink = pc().blink;
    frame.mono = pc_mode() == 7;
    mouse_driver_overlay(frame.cells);  // the pointer is never in video memory
}
