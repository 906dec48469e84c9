// BATKIT_FRAME_PATH marks a function that runs at every frame of an
// animation, or at every wake of a wait. Compilers place such functions
// side by side (.text.hot), so that a program woken after a frame's sleep
// runs through a few pages of code instead of a page for nearly every
// function: after 30 to 60 ms asleep each page of code first touched costs
// a TLB miss and cold cache lines, most of what a frame costs besides the
// write itself.
#pragma once

#define BATKIT_FRAME_PATH [[gnu::hot]]
