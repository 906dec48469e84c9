// murlo's reading and moves over arbitrary file contents. The first byte
// says how many of the next bytes are moves (Down, Up, PgDn, PgUp, Home,
// End by their value modulo 6); the rest is the file. Checked: every move
// keeps the line numbers on the table, a display line never exceeds 80
// characters, and the end marker stands exactly while the end flag is set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/screen.h"
#include "pager/frame.h"
#include "pager/line_reader.h"
#include "pager/pager.h"
#include "platform/automation/key_script.h"
#include "platform/pc/pc.h"

using namespace murlo;

namespace {

struct MemoryFile {
    const uint8_t* bytes;
    std::size_t size, pos;
};

long memory_read(void* context, void* buffer, std::size_t n) {
    auto* f = static_cast<MemoryFile*>(context);
    std::size_t left = f->pos < f->size ? f->size - f->pos : 0;
    if (n > left) n = left;
    if (n) std::memcpy(buffer, f->bytes + f->pos, n);
    f->pos += n;
    return static_cast<long>(n);
}

void memory_seek(void* context, uint64_t offset) { static_cast<MemoryFile*>(context)->pos = offset; }

void check_state() {
    const PagerState& s = pager_state();
    if (s.next_line < 0 || s.next_line > kLastTableLine) std::abort();
    if (s.last_line < 0 || s.last_line > kLastTableLine) std::abort();
    const uint8_t* row23 = pc_page0() + 23 * 160;
    bool marker = std::memcmp(row23 + 32 * 2, "[\xF0", 2) == 0;
    if (marker != s.end) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t moves = data[0] < size - 1 ? data[0] : size - 1;
    const uint8_t* keys = data + 1;
    MemoryFile file{data + 1 + moves, size - 1 - moves, 0};

    // Every display line on its own: at most 80 characters.
    LineStream stream;
    stream_attach(stream, {&file, memory_read, memory_seek});
    char text[kLineChars + 1];
    for (int lines = 0; lines < 1000; ++lines) {
        bool end = line_read(stream, text);
        if (std::strlen(text) > kLineChars) std::abort();
        if (end) break;
    }

    if (!pc().backend) pc().backend = make_virtual_backend(std::make_unique<KeyScript>(std::vector<ScriptEvent>{}));
    pc_reset(3);
    video_state_reset();
    screen_select();
    file.pos = 0;
    frame_draw("F", 0x07);
    pager_reset({&file, memory_read, memory_seek}, 0x07);
    pager_show_page();
    check_state();
    for (std::size_t i = 0; i < moves; ++i) {
        switch (keys[i] % 6) {
            case 0: pager_line_down(); break;
            case 1: pager_line_up(); break;
            case 2: pager_page_down(); break;
            case 3: pager_page_up(); break;
            case 4: pager_go_to_start(); break;
            case 5: pager_go_to_end(false); break;
        }
        check_state();
    }
    return 0;
}
