/*
 * Builds the picture to present from video memory, the cursor bytes, the blink state and the mouse
 * pointer, either whole or by bringing a kept frame up to date. A key taken from the current state
 * is compared with the key the frame was made from, and the differences are added to the PC
 * state's mask of changed rows. Those rows are copied first and the pointer is drawn over them
 * afterwards. A refresh clears the shared mask, so the same frame and key must be passed together
 * from call to call.
 */
#include "platform/terminal/pc_frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/frame_path.h"
#include "platform/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/pc.h"

namespace {

static_assert(kRenderAllRows == (uint32_t{1} << kScreenRows) - 1, "a bit for each row of page 0");

// The upper half of the pointer value holds a cell number once its top bit is masked off: cell 165
// is in row 2 and gives 0x4. Zero names no row.
BATKIT_FRAME_PATH uint32_t pointer_row(uint64_t pointer) {
    if (pointer == 0) return 0;
    uint32_t cell = static_cast<uint32_t>(pointer >> 32) & 0x7FFFFFFF;
    return uint32_t{1} << (cell / kScreenCols);
}

BATKIT_FRAME_PATH void copy_rows(RenderFrame& frame, uint32_t rows) {
    const PcState& s = pc();
    const uint8_t* page = pc_page0();
    if (rows == kRenderAllRows) {
        std::memcpy(frame.cells, page, sizeof frame.cells);
        frame.written = s.written;
        return;
    }
    // Cells take two bytes and write marks one, so row 3 starts at byte 480 of the cells but byte
    // 240 of the marks.
    for (int row = 0; row < kScreenRows; ++row) {
        if (!(rows >> row & 1)) continue;
        std::size_t cell = static_cast<std::size_t>(row) * kScreenCols;
        std::memcpy(frame.cells + cell * 2, page + cell * 2, kScreenCols * 2);
        std::memcpy(frame.written.data() + cell, s.written.data() + cell, kScreenCols);
    }
}

// Copying a row also wipes the pointer drawn there before, so the copy has to come ahead of the
// overlay.
BATKIT_FRAME_PATH void fill(RenderFrame& frame, const PcFrameKey& key, uint32_t rows) {
    copy_rows(frame, rows);
    frame.cursor_row = key.cursor[0];
    frame.cursor_col = key.cursor[1];
    frame.cursor_start = key.cursor[2];
    frame.cursor_end = key.cursor[3];
    frame.blink = key.blink;
    frame.mono = key.mode == 7;
    frame.changed_rows = rows;
    // The pointer is never in video memory; a row not copied keeps it drawn.
    if (rows & pointer_row(key.pointer)) mouse_driver_overlay(frame.cells);
}

// BATKIT_CHECK_FRAMES=1 (the real-terminal tests set it): the frame kept
// row by row must be the frame made whole. A row that is not is one a store
// into video memory changed without naming it, and the run stops there.
bool frame_check_wanted() {
    // The environment is read on the first call and the answer kept for the rest of the run.
    static const bool wanted = [] {
        const char* setting = std::getenv("BATKIT_CHECK_FRAMES");
        return setting && *setting && std::strcmp(setting, "0") != 0;
    }();
    return wanted;
}

void frame_check(const RenderFrame& kept) {
    // Made without looking at the changed-row mask, which the refresh has already cleared.
    RenderFrame whole = pc_frame();
    for (int row = 0; row < kScreenRows; ++row) {
        std::size_t cell = static_cast<std::size_t>(row) * kScreenCols;
        if (std::memcmp(kept.cells + cell * 2, whole.cells + cell * 2, kScreenCols * 2) == 0 &&
            std::memcmp(kept.written.data() + cell, whole.written.data() + cell, kScreenCols) == 0)
            continue;
        std::fprintf(stderr, "batkit: row %d of the screen changed without video_mark_written\n", row);
        std::abort();
    }
}

}  // namespace

BATKIT_FRAME_PATH PcFrameKey pc_frame_key() {
    const PcState& s = pc();
    PcFrameKey key;
    key.pointer = mouse_driver_overlay_look();
    key.cursor[0] = s.bda[kBdaCursorRow];
    key.cursor[1] = s.bda[kBdaCursorCol];
    key.cursor[2] = s.bda[kBdaCursorStart];
    key.cursor[3] = s.bda[kBdaCursorEnd];
    key.mode = s.bda[kBdaMode];
    key.blink = s.blink;
    return key;
}

RenderFrame pc_frame() {
    RenderFrame frame;
    fill(frame, pc_frame_key(), kRenderAllRows);
    return frame;
}

BATKIT_FRAME_PATH bool pc_frame_refresh(RenderFrame& frame, PcFrameKey& made_from, bool whole) {
    PcFrameKey key = pc_frame_key();
    // Another mode shows another segment, another blink mode every cell anew.
    whole = whole || key.mode != made_from.mode || key.blink != made_from.blink;
    uint32_t rows = whole ? kRenderAllRows : pc().changed_rows & kRenderAllRows;
    // The row left needs its plain cells back and the row entered needs the pointer: a move from
    // row 2 to row 5 adds 0x24.
    if (key.pointer != made_from.pointer) rows |= pointer_row(made_from.pointer) | pointer_row(key.pointer);
    // When just the cursor moved, rows is 0 but the keys differ, so the fill still runs and
    // updates the cursor without copying cells.
    if (rows == 0 && key == made_from) return false;
    fill(frame, key, rows);
    pc().changed_rows = 0;
    made_from = key;
    if (frame_check_wanted()) frame_check(frame);
    return true;
}
