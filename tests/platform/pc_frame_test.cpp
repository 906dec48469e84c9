// The frame a present keeps from one to the next is brought up to date row
// by row: after every way a program changes what the terminal shows, it
// must equal a frame made whole, and a present that finds nothing changed
// must leave it alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/pc.h"
#include "platform/terminal/pc_frame.h"
#include "support/test_machine.h"

namespace {

// Changes the character of cell 81, row 1 column 1, which is also the cell under a pointer moved
// to 8,8.
void store_cell_and_mark() {
    video_memory(kColorSegment)[2 * 81] = 'x';
    // The store above goes through a plain pointer, so this mark is what reports the one changed
    // byte.
    video_mark_written(kColorSegment, 2 * 81, 1);
}

// A reset leaves the pointer hidden, so one show is enough to make it visible.
void pointer_shown() {
    mouse_driver_reset();
    mouse_driver_show();
}

::testing::AssertionResult same_frame(const RenderFrame& a, const RenderFrame& b) {
    for (int cell = 0; cell < kRenderCells; ++cell) {
        // The written marks are compared as zero or not zero, since their exact values carry no
        // meaning here.
        if (a.cells[cell * 2] != b.cells[cell * 2] || a.cells[cell * 2 + 1] != b.cells[cell * 2 + 1] ||
            (a.written[cell] != 0) != (b.written[cell] != 0))
            return ::testing::AssertionFailure() << "cell " << cell << " (row " << cell / 80 << ") differs";
    }
    if (a.cursor_row != b.cursor_row || a.cursor_col != b.cursor_col || a.cursor_start != b.cursor_start ||
        a.cursor_end != b.cursor_end || a.blink != b.blink || a.mono != b.mono)
        return ::testing::AssertionFailure() << "cursor or modes differ";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(PcFrameRefresh, AfterEveryChangeTheKeptFrameIsTheWholeFrame) {
    struct Case {
        const char* name;
        std::function<void()> before;  // state the change starts from
        // Some changes are chosen to be easy to miss. "x\b" puts the cursor back, so the cursor
        // alone can't reveal the new text. The mark of 164 bytes from 0xFFFE covers 2 bytes at the
        // segment's end and then bytes 0 to 161, which reach one cell into row 1. Moving the
        // pointer from the top to 80,80 touches two rows, the one it leaves and row 10.
        std::function<void()> change;
    } cases[] = {
        {"a cell stored and marked", [] {}, store_cell_and_mark},
        {"a mark wrapping past the segment's end", [] {}, [] { video_mark_written(kColorSegment, 0xFFFE, 164); }},
        {"console text, the cursor back where it was", [] {}, [] { console_write("x\b", 2); }},
        {"console line feed at the bottom", [] { bios_cursor_set_position(24, 0); }, [] { console_write("\n", 1); }},
        {"a scroll", [] {}, [] { bios_scroll_up(1, 0x1F, 0, 0, 24, 79); }},
        {"a window cleared", [] {}, [] { bios_scroll_up(0, 0x4E, 10, 5, 12, 70); }},
        {"a mode set, to the same mode", store_cell_and_mark, [] { bios_video_set_mode(3); }},
        {"the mode's memory", [] {}, [] { bios_video_set_mode(7); }},
        {"blink off", [] {}, [] { video_set_blink(false); }},
        {"the cursor moved", [] {}, [] { bios_cursor_set_position(3, 4); }},
        {"the cursor's shape", [] {}, [] { bios_cursor_set_shape(0x20, 0); }},
        {"the pointer shown", [] { mouse_driver_reset(); }, [] { mouse_driver_show(); }},
        {"the pointer moved to another row", pointer_shown, [] { mouse_driver_move(80, 80); }},
        {"the pointer reported", pointer_shown, [] { mouse_driver_report(16, 16, 0); }},
        {"the pointer's masks", pointer_shown, [] { mouse_driver_text_pointer(0, 0xF000, 0x0F1D); }},
        {"the pointer hidden", pointer_shown, [] { mouse_driver_hide(); }},
        {"a cell written under the pointer", [] { pointer_shown(); mouse_driver_move(8, 8); }, store_cell_and_mark},
    };
    for (const Case& c : cases) {
        // Machine and mouse driver are both put back, so a pointer shown in one case can't reach
        // the next.
        test_machine_reset();
        mouse_driver_power_on();
        // Runs before the first refresh, so that its effects are already in the kept frame and
        // don't count as the change.
        c.before();
        RenderFrame kept;
        PcFrameKey made_from;
        ASSERT_TRUE(pc_frame_refresh(kept, made_from, true)) << c.name;
        // Without this check a refresh that always answered true would pass the one after the
        // change.
        EXPECT_FALSE(pc_frame_refresh(kept, made_from, false)) << c.name << ": nothing changed yet";
        c.change();
        EXPECT_TRUE(pc_frame_refresh(kept, made_from, false)) << c.name;
        // pc_frame() builds its frame without the kept one, so a row that the refresh skipped by
        // mistake shows up as a difference.
        EXPECT_TRUE(same_frame(kept, pc_frame())) << c.name;
    }
    // Leaves no pointer shown for tests that run later in the same process.
    mouse_driver_power_on();
}

// The opposite of the test above: asking for the mouse state, the cursor, the video mode or a
// whole frame must not make the next refresh believe that something changed.
TEST(PcFrameRefresh, LooksAndReadsChangeNothing) {
    test_machine_reset();
    // With the pointer visible, the mouse look below is tried while the pointer is part of the
    // frame.
    pointer_shown();
    RenderFrame kept;
    PcFrameKey made_from;
    // Brings the kept frame and its key up to date, the state that the last refresh is measured
    // against.
    pc_frame_refresh(kept, made_from, true);
    uint16_t x = 0, y = 0;
    mouse_driver_state(&x, &y);
    bios_cursor();
    bios_video_mode();
    pc_frame();
    EXPECT_FALSE(pc_frame_refresh(kept, made_from, false));
    mouse_driver_power_on();
}
