// The frame a renderer presents: page 0, its write marks, the BIOS cursor,
// the blink mode and the mouse pointer drawn over the cell under it.
#pragma once

#include <cstdint>

#include "platform/terminal/renderer.h"

RenderFrame pc_frame();

// Everything a frame is made of besides the cells of page 0, in a few
// bytes: with no row changed (PcState::changed_rows), equal keys are equal
// frames.
struct PcFrameKey {
    uint64_t pointer = 0;  // mouse_driver_overlay_look
    uint8_t cursor[4] = {};
    uint8_t mode = 0;
    bool blink = true;

    bool operator==(const PcFrameKey&) const = default;
};

PcFrameKey pc_frame_key();

// Brings a frame kept from one present to the next up to the PC, copying
// only the rows changed since it was made (page 0's changed rows, and the
// rows the pointer left and entered); its changed_rows says which.
// made_from: the key the frame was made from, updated. whole: the frame
// holds nothing yet, or it must be made anew. Answers false, the frame
// untouched, when nothing changed.
bool pc_frame_refresh(RenderFrame& frame, PcFrameKey& made_from, bool whole);
