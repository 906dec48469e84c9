// The pager's one buffered stream over the open file: bytes one at a time,
// the position of the next byte, and seeks. The bytes come from a
// ByteSource, the DOS file service in the program and memory in tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murlo {

struct ByteSource {
    void* context;
    long (*read)(void* context, void* buffer, std::size_t bytes);  // bytes read, 0 at end, -1 error
    void (*seek)(void* context, uint64_t offset);                  // from the start
};

constexpr std::size_t kStreamBufferBytes = 4096;

struct LineStream {
    ByteSource source{};
    uint8_t buffer[kStreamBufferBytes]{};
    std::size_t pos = 0, length = 0;
    uint64_t buffer_offset = 0;  // file offset of buffer[0]
    bool at_end = false;         // end or read error met; kept until a seek
    bool utf8 = false;           // UTF-8 text: a character of several bytes is one cell
};

void stream_attach(LineStream& stream, ByteSource source);

// The next byte, or -1 at the end of the file or on a read error.
int stream_get(LineStream& stream);

// The next byte without taking it, or -1 as stream_get.
int stream_peek(LineStream& stream);

// Decides from the file's first bytes whether it is UTF-8 text (sets
// stream.utf8) and goes back to its start.
void stream_detect_utf8(LineStream& stream);

// The file offset of the byte stream_get delivers next.
uint64_t stream_tell(const LineStream& stream);

// Moves to an offset and clears the end state. A failed seek leaves the
// stream where the source left it (the result is ignored, as the reads
// after it show).
void stream_seek(LineStream& stream, uint64_t offset);

// A source over a DOS file handle.
ByteSource stream_dos_file(int* handle);

}  // namespace murlo
