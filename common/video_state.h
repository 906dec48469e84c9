// The video state of a run: which text screen screen_select chose and the
// mode record the BIOS reported for it.
#pragma once

#include <cstdint>

// The mode record the BIOS reported when the screen was selected.
struct ModeRecord {
    uint16_t mode;
    uint16_t columns;
    uint16_t page;
    uint8_t* memory;  // start of the selected segment, for the cells of page 0 (the pager moves rows of them)
};

struct VideoState {
    uint16_t segment;  // kColorSegment or kMonoSegment once selected, else 0
    bool mode_forced;  // screen_select switched to mode 3 in this run
    ModeRecord record;
};

// The video state of this run.
const VideoState& video_state();
// Back to the state before screen_select (tests).
void video_state_reset();
