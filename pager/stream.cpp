/*
 * Delivers a block source one byte at a time while keeping track of the file offset. Reads refill
 * the buffer only when it is used up, and a seek empties it, so the next byte comes from the new
 * place.
 */
#include "stream.h"

#include <vector>

#include "platform/machine.h"
#include "utf8_text.h"

namespace murlo {

void stream_attach(LineStream& stream, ByteSource source) {
    stream.source = source;
    stream.pos = stream.length = 0;
    stream.buffer_offset = 0;
    stream.at_end = false;
}

int stream_get(LineStream& stream) {
    if (stream.pos == stream.length) {
        if (stream.at_end) return -1;
        // The spent block is added before the refill: after a full first block, buffer_offset goes
        // from 0 to 4096 and pos returns to 0, so stream_tell still answers 4096.
        stream.buffer_offset += stream.length;
        stream.pos = stream.length = 0;
        long got = stream.source.read(stream.source.context, stream.buffer, sizeof stream.buffer);
        if (got <= 0) {
            stream.at_end = true;
            return -1;
        }
        stream.length = static_cast<std::size_t>(got);
    }
    return stream.buffer[stream.pos++];
}

int stream_peek(LineStream& stream) {
    int c = stream_get(stream);
    // The byte just taken is still in the buffer, even after a refill, so one step back is enough.
    if (c >= 0) --stream.pos;
    return c;
}

void stream_detect_utf8(LineStream& stream) {
    std::vector<uint8_t> sample(kUtf8SampleBytes);
    std::size_t length = 0;
    // A source may deliver less than asked, so reading goes on until the sample is full or a read
    // gives nothing.
    while (length < sample.size()) {
        long got = stream.source.read(stream.source.context, sample.data() + length, sample.size() - length);
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
    }
    stream.utf8 = utf8_text_detect(sample.data(), length, length == sample.size());
    stream_seek(stream, 0);
}

uint64_t stream_tell(const LineStream& stream) { return stream.buffer_offset + stream.pos; }

void stream_seek(LineStream& stream, uint64_t offset) {
    stream.source.seek(stream.source.context, offset);
    stream.buffer_offset = offset;
    stream.pos = stream.length = 0;
    stream.at_end = false;
}

namespace {

long dos_read(void* context, void* buffer, std::size_t bytes) {
    return dos_file_read(*static_cast<int*>(context), buffer, bytes);
}

void dos_seek(void* context, uint64_t offset) { dos_file_seek(*static_cast<int*>(context), offset); }

}  // namespace

ByteSource stream_dos_file(int* handle) { return {handle, dos_read, dos_seek}; }

}  // namespace murlo
