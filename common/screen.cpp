/*
 * Draws, copies and recolours text by storing straight into video memory. screen_select puts the
 * segment in the shared video state, and the drawing calls look it up afresh through
 * segment_memory, which falls back to colour memory while nothing is selected. A store is followed
 * by a mark telling the machine which bytes changed, and by a time charge whose remainder is
 * shared between calls. Code added here that writes memory directly needs both steps too.
 * screen_attr_at stands apart: it finds its segment and row width in the BIOS data area.
 */
#include "screen.h"

#include <algorithm>
#include <cstring>

#include "platform/frame_path.h"

namespace {

VideoState g_video{};

// A period PC stored about two cells a microsecond into video memory.
constexpr int kCellsPerUs = 2;
int g_uncharged_cells = 0;

// The selected segment, ready below byte `end` (see video_memory).
BATKIT_FRAME_PATH uint8_t* segment_memory(std::size_t end) {
    // `end` is one past the last byte the caller will touch: the cell at (24, 79) starts at 3998
    // and needs 4000.
    uint8_t* memory = video_memory(g_video.segment, end);
    return memory ? memory : video_memory(kColorSegment, end);  // nothing selected: colour memory regardless
}

// Byte offset of a cell, with the 8-bit row and column arithmetic of the PC.
BATKIT_FRAME_PATH uint16_t cell_offset(uint8_t row, uint8_t col) {
    // The largest result is 255 * 160 + 255 * 2 = 41310, so a single cell can't wrap; only a long
    // run can. A column past 79 lands in a later row: (0, 80) is (1, 0).
    return static_cast<uint16_t>(row * 160 + col * 2);
}

// The segment segment_memory uses, for marking what was stored in it.
BATKIT_FRAME_PATH uint16_t used_segment() { return g_video.segment ? g_video.segment : kColorSegment; }

BATKIT_FRAME_PATH void mark_written(uint16_t offset, std::size_t bytes) { video_mark_written(used_segment(), offset, bytes); }

BATKIT_FRAME_PATH void store(uint16_t offset, uint8_t ch, uint8_t attr) {
    uint8_t* memory = segment_memory(std::size_t{offset} + 2);
    memory[offset] = ch;
    memory[static_cast<uint16_t>(offset + 1)] = attr;
    mark_written(offset, 2);
}

}  // namespace

const VideoState& video_state() { return g_video; }

// Also clears mode_forced, which lets screen_select switch the mode once more.
void video_state_reset() { g_video = VideoState{}; }

// Only whole microseconds are charged and the odd cell waits for the next call: 3 cells charge 1
// us and leave 1, and one more cell then completes another.
BATKIT_FRAME_PATH void screen_charge_cells(int cells) {
    g_uncharged_cells += cells;
    if (g_uncharged_cells >= kCellsPerUs) {
        machine_charge_us(static_cast<uint32_t>(g_uncharged_cells / kCellsPerUs));
        g_uncharged_cells %= kCellsPerUs;
    }
}

void screen_select() {
    for (;;) {
        VideoMode m = bios_video_mode();
        // Filled in before the mode is judged, so the record shows the mode last read even when no
        // text screen is found; its memory pointer then stays null.
        g_video.record = {m.mode, m.columns, m.page, nullptr};
        uint16_t segment = 0;
        if (m.page == 0 && (m.mode == 2 || m.mode == 3)) segment = kColorSegment;
        else if (m.page == 0 && m.mode == 7) segment = kMonoSegment;
        if (segment != 0) {
            g_video.segment = segment;
            g_video.record.memory = video_memory(segment, kPageBytes);
            return;
        }
        if (g_video.mode_forced) return;  // no text screen even after the switch
        bios_video_set_mode(3);
        // The flag ends the loop on its second pass and outlasts the call, so later calls in an
        // unsuitable mode return without switching again.
        g_video.mode_forced = true;
    }
}

uint8_t screen_attr_at(uint8_t row, uint8_t col) {
    const uint8_t* bda = bios_data_area();
    uint16_t columns = static_cast<uint16_t>(bda[0x4A] | bda[0x4B] << 8);
    // Uses the real row width, not 160 bytes: with 40 columns, (1, 2) gives (40 + 2) * 2 + 1 = 85.
    // The 1 picks the attribute byte.
    uint16_t offset = static_cast<uint16_t>((row * columns + col) * 2 + 1);
    uint16_t segment = (bda[0x87] & 0x02) ? kMonoSegment : kColorSegment;
    return video_memory(segment, offset + 1u)[offset];
}

BATKIT_FRAME_PATH void screen_put_cell(uint8_t row, uint8_t col, uint16_t cell) {
    store(cell_offset(row, col), cell & 0xFF, cell >> 8);
    screen_charge_cells(1);
}

// Charges no time, unlike screen_save and screen_save_row.
uint16_t screen_get_cell(uint8_t row, uint8_t col) {
    uint16_t offset = cell_offset(row, col);
    const uint8_t* memory = segment_memory(std::size_t{offset} + 2);
    return static_cast<uint16_t>(memory[offset] | memory[static_cast<uint16_t>(offset + 1)] << 8);
}

BATKIT_FRAME_PATH void screen_put_count(uint8_t row, uint8_t col, int count, const char* text, uint8_t attr) {
    uint16_t offset = cell_offset(row, col);
    // A negative count is taken as 0 here; converted directly it would become a huge size. From
    // (255, 0), offset 40800, 12368 cells end exactly at 0x10000 and still take the single-block
    // path; one more wraps.
    std::size_t end = std::size_t{offset} + static_cast<std::size_t>(std::max(count, 0)) * 2;
    if (end > 0x10000) {  // runs past the end of the segment and wraps to its start
        for (int i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + 2))
            store(offset, static_cast<uint8_t>(text[i]), attr);
    } else if (count > 0) {  // the same stores, the cells marked written at once
        uint8_t* memory = segment_memory(end) + offset;
        for (int i = 0; i < count; ++i) memory[i * 2] = static_cast<uint8_t>(text[i]), memory[i * 2 + 1] = attr;
        mark_written(offset, end - offset);
    }
    screen_charge_cells(count);
}

BATKIT_FRAME_PATH void screen_put_column(uint8_t row, uint8_t col, int count, const char* text, uint8_t attr) {
    // The row wraps from 255 to 0 as the PC's 8-bit arithmetic does: the
    // cells before the wrap are one run, those after it another.
    for (int done = 0; done < count;) {
        uint8_t first = static_cast<uint8_t>(row + done);
        // From row 250 with 10 cells, the first run takes the 6 rows 250 to 255 and the second the
        // 4 rows 0 to 3.
        int run = std::min(count - done, 256 - first);
        uint16_t offset = cell_offset(first, col);
        // The run's last row has its highest offset, so asking for memory up to that cell covers
        // the whole run.
        uint8_t* memory = segment_memory(std::size_t{cell_offset(static_cast<uint8_t>(first + run - 1), col)} + 2);
        for (int i = 0; i < run; ++i) {
            memory[offset + i * 160] = static_cast<uint8_t>(text[done + i]);
            memory[offset + i * 160 + 1] = attr;
        }
        video_mark_written_column(used_segment(), offset, run);
        done += run;
    }
    screen_charge_cells(count);
}

void screen_fill(uint8_t attr, uint16_t character) {
    // The high byte of character adds attribute bits: attr 0x07 with 0x4020 fills with spaces in
    // 0x47.
    uint8_t cell_attr = static_cast<uint8_t>(attr | (character >> 8));
    for (uint16_t i = 0; i < 2000; ++i) store(static_cast<uint16_t>(i * 2), character & 0xFF, cell_attr);
    screen_charge_cells(2000);
}

void screen_fill_text(const char* text, uint8_t attr, int length) {
    if (length < 1) return;
    int i = 0;
    for (uint16_t cell = 0; cell < 2000; ++cell) {
        store(static_cast<uint16_t>(cell * 2), i < length ? static_cast<uint8_t>(text[i]) : ' ', attr);
        // At i == length a space is stored and the text starts over, so "abc" fills the screen as
        // "abc abc abc " and so on, running on across row ends.
        i = i < length ? i + 1 : 0;
    }
    screen_charge_cells(2000);
}

void screen_fill_row(uint8_t row, uint16_t cell) {
    uint16_t offset = cell_offset(row, 0);
    for (int col = 0; col < 80; ++col, offset = static_cast<uint16_t>(offset + 2)) store(offset, cell & 0xFF, cell >> 8);
    screen_charge_cells(80);
}

BATKIT_FRAME_PATH void screen_hline(uint8_t row, uint8_t col, int count, uint8_t attr) {
    uint16_t offset = cell_offset(row, col);
    for (int i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + 2)) store(offset, 0xC4, attr);
    screen_charge_cells(count);
}

void screen_save(uint8_t* buffer) {
    std::memcpy(buffer, segment_memory(4000), 4000);
    screen_charge_cells(2000);
}

// Writes to the segment selected now, which need not be the one the buffer was saved from.
void screen_restore(const uint8_t* buffer) {
    std::memcpy(segment_memory(4000), buffer, 4000);
    mark_written(0, 4000);
    screen_charge_cells(2000);
}

BATKIT_FRAME_PATH void screen_save_row(uint8_t row, uint8_t* buffer) {
    std::memcpy(buffer, segment_memory(cell_offset(row, 0) + 160u) + cell_offset(row, 0), 160);
    screen_charge_cells(80);
}

BATKIT_FRAME_PATH void screen_restore_row(uint8_t row, const uint8_t* buffer) {
    std::memcpy(segment_memory(cell_offset(row, 0) + 160u) + cell_offset(row, 0), buffer, 160);
    mark_written(cell_offset(row, 0), 160);
    screen_charge_cells(80);
}

// Rows are copied, not cleared behind: moving 24 rows from 1 to 0 leaves row 24 as it was. Both
// ranges must end by row 25, since only 4000 bytes are asked for.
void screen_move_rows(uint8_t from_row, uint8_t to_row, int rows) {
    uint8_t* memory = segment_memory(4000);
    std::memmove(memory + cell_offset(to_row, 0), memory + cell_offset(from_row, 0), static_cast<std::size_t>(rows) * 160);
    mark_written(cell_offset(to_row, 0), static_cast<std::size_t>(rows) * 160);
    screen_charge_cells(rows * 80);
}

void screen_set_attrs(uint8_t attr) {
    uint8_t* memory = segment_memory(4000);
    for (int i = 0; i < 2000; ++i) memory[i * 2 + 1] = attr;
    mark_written(0, 4000);
    screen_charge_cells(2000);
}

// The same mask applied twice restores the screen; 0x77 turns 0x07 into 0x70 and back.
void screen_xor_attrs(uint8_t mask) {
    uint8_t* memory = segment_memory(4000);
    for (int i = 0; i < 2000; ++i) memory[i * 2 + 1] ^= mask;
    mark_written(0, 4000);
    screen_charge_cells(2000);
}
