// Where each display stands frame by frame: the cycle positions of its
// lines and the row of the rolling bar. Pure, so the positions after any
// number of frames can be asked for without drawing.
//
// Lines per mode: "/row", "/col", "/pauz" draw one line from `first`;
// "/tb" and "/lr" draw row 0 / column 0 from `first` and row 24 /
// column 79 from `second`; "/peri" draws row 0 and column 79 from `first`
// and row 24 and column 0 from `second`; "/roll" draws its bar on `row`.
#pragma once

#include "command_line.h"

namespace pellivan {

struct Motion {
    int first = 0;
    int second = 0;
    int row = 0;
    bool rightward = true;  // the current way of an alternating display (the bar: downward)
    int turn_frames = 0;    // frames since the start or the last reversal
};

// Frames between the reversals of an alternating "/row", "/col", "/pauz", "/peri".
constexpr int kReverseFrames = 81;

Motion motion_start(ScrollMode mode, Direction direction, int length);
// The step after a frame has been shown.
void motion_advance(Motion* motion, ScrollMode mode, Direction direction, int length);
// The state in which frame n + 1 is drawn (n frames after the start).
Motion motion_after(ScrollMode mode, Direction direction, int length, long frames);

}  // namespace pellivan
