// Start positions and the step after each frame, per mode and direction.
#include "motion.h"

#include "cycle.h"
#include "platform/frame_path.h"

namespace pellivan {

namespace {

// Backward steps move the text right or down, so callers pass their rightward condition as
// `backward`.
int position_moved(int position, bool backward, int length) {
    return backward ? cycle_backward(position, length) : cycle_forward(position, length);
}

// The bar: left rolls up, right rolls down, both wrapping; alternate
// bounces between rows 0 and 24, showing each end row once per pass.
void roll_advance(Motion* motion, Direction direction) {
    if (direction == Direction::kLeft) {
        motion->row = motion->row == 0 ? 24 : motion->row - 1;
    } else if (direction == Direction::kRight) {
        motion->row = motion->row == 24 ? 0 : motion->row + 1;
    } else {
        // The flag turns on arrival at an end row, so the next step already leads back inside:
        // rows run 23, 24, 23, and a full pass down and up takes 48 frames.
        motion->row += motion->rightward ? 1 : -1;
        if (motion->row == 24) motion->rightward = false;
        if (motion->row == 0) motion->rightward = true;
    }
}

}  // namespace

// Needs a length of at least 1, as 0 would give position -1, outside the cycle; display_run
// returns on an empty message before it gets here.
Motion motion_start(ScrollMode mode, Direction direction, int length) {
    Motion motion;
    bool left = direction == Direction::kLeft;
    motion.rightward = !left;  // alternate begins to the right (the bar: down)
    switch (mode) {
        case ScrollMode::kTopBottom:
        case ScrollMode::kLeftRight:
            motion.first = left ? 0 : length - 1;
            motion.second = direction == Direction::kRight ? length - 1 : 0;
            break;
        case ScrollMode::kPerimeter:
            motion.first = left ? 0 : length - 1;
            motion.second = left ? length - 1 : 0;
            break;
        case ScrollMode::kRoll:
            motion.row = left ? 24 : 0;
            break;
        default:
            // For "ABC" a start at 2 shows C, the separator, then ABC again.
            motion.first = left ? 0 : length - 1;
            break;
    }
    return motion;
}

BATKIT_FRAME_PATH void motion_advance(Motion* motion, ScrollMode mode, Direction direction, int length) {
    bool alternate = direction == Direction::kAlternate;
    switch (mode) {
        case ScrollMode::kTopBottom:
        case ScrollMode::kLeftRight:
            // Alternate runs the two texts against each other and never turns.
            motion->first = position_moved(motion->first, direction != Direction::kLeft, length);
            motion->second = position_moved(motion->second, direction == Direction::kRight, length);
            alternate = false;
            break;
        case ScrollMode::kPerimeter:
            // The two positions step opposite ways: with rightward set, the text runs right along
            // row 0, down column 79, left along row 24 and up column 0.
            motion->first = position_moved(motion->first, motion->rightward, length);
            motion->second = position_moved(motion->second, !motion->rightward, length);
            break;
        case ScrollMode::kRoll:
            roll_advance(motion, direction);
            // The bar turns at its end rows; the frame counter below would also flip it in
            // mid-screen.
            alternate = false;
            break;
        default:
            motion->first = position_moved(motion->first, motion->rightward, length);
            break;
    }
    if (!alternate) return;
    // The 81st step still goes the old way, then the flag flips; 81 steps back return to the start
    // position.
    if (++motion->turn_frames == kReverseFrames) {
        motion->turn_frames = 0;
        motion->rightward = !motion->rightward;
    }
}

Motion motion_after(ScrollMode mode, Direction direction, int length, long frames) {
    Motion motion = motion_start(mode, direction, length);
    for (long i = 0; i < frames; ++i) motion_advance(&motion, mode, direction, length);
    return motion;
}

}  // namespace pellivan
