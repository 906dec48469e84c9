// BATKIT_FRAME_PATH marks a function that runs at every frame of an
// animation, or at every wake of a wait. Such functions are placed side by
// side in a section of their own, so that a program woken after a frame's
// sleep runs through a few pages of code instead of a page for nearly every
// function: after 30 to 60 ms asleep each page of code first touched costs
// a TLB miss and cold cache lines, most of what a frame costs besides the
// write itself.
#pragma once

#define BATKIT_FRAME_PATH [[gnu::hot, gnu::section("batkit_frame_path")]]

// Called on waking from a wait: fetches the frame path's code, and the first
// lines of the C library functions it calls, into the caches in one sweep.
// The fetches overlap, where the code run cold would wait for each of its
// lines in turn.
void frame_path_warm();
