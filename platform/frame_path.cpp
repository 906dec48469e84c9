#include "platform/frame_path.h"

// The linker names the bounds of a section whose name is an identifier.
// Weak: a program with no function on the frame path has no such section.
extern "C" {
[[gnu::weak]] extern const char __start_batkit_frame_path[];
[[gnu::weak]] extern const char __stop_batkit_frame_path[];
}

void frame_path_warm() {
    constexpr int kCacheLine = 64;
    const char* end = __stop_batkit_frame_path;
    for (const char* at = __start_batkit_frame_path; at && at < end; at += kCacheLine) __builtin_prefetch(at, 0, 2);
}
