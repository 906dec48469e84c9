#include "platform/frame_path.h"

#include <cstddef>
#include <cstring>
#include <poll.h>
#include <time.h>
#include <unistd.h>

// The linker names the bounds of a section whose name is an identifier.
// Weak: a program with no function on the frame path has no such section.
extern "C" {
[[gnu::weak]] extern const char __start_batkit_frame_path[];
[[gnu::weak]] extern const char __stop_batkit_frame_path[];
}

namespace {

constexpr int kCacheLine = 64;

BATKIT_FRAME_PATH void prefetch_code(const void* start, std::size_t bytes) {
    const char* at = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLine) __builtin_prefetch(at + offset, 0, 2);
}

// The C library's functions a frame calls: the entry and the short-length
// paths of each sit in its first lines.
constexpr std::size_t kLibraryCallBytes = 512;

}  // namespace

BATKIT_FRAME_PATH void frame_path_warm() {
    const char* start = __start_batkit_frame_path;
    if (start) prefetch_code(start, static_cast<std::size_t>(__stop_batkit_frame_path - start));
    // Their addresses are those of the versions the loader chose for this
    // processor, read where the calls read them.
    const void* const library_calls[] = {
        reinterpret_cast<const void*>(static_cast<const void* (*)(const void*, int, std::size_t)>(&::memchr)),
        reinterpret_cast<const void*>(&::memcmp),
        reinterpret_cast<const void*>(&::memcpy),
        reinterpret_cast<const void*>(&::memset),
        reinterpret_cast<const void*>(&::write),
        reinterpret_cast<const void*>(&::poll),
        reinterpret_cast<const void*>(&::clock_gettime),
    };
    for (const void* call : library_calls) prefetch_code(call, kLibraryCallBytes);
}
