// BIOS video services over the emulated adapter: modes, cursor, scrolling,
// blink mode and the display combination code.
//
// BIOS data area fields kept here: 0x49 mode, 0x4A columns (word),
// 0x50 cursor of page 0 (column, row), 0x60 cursor end line, 0x61 cursor
// start line, 0x62 active page, 0x84 rows - 1, 0x87 EGA information,
// 0x88 EGA switches.
#include <algorithm>
#include <cstring>

#include "platform/frame_path.h"
#include "platform/pc/pc.h"

namespace {

// Period-PC cost of BIOS video work: a CGA-era BIOS waited for retrace and
// moved cells slowly, which is what gives the scroll effects their pace.
constexpr uint32_t kBiosCallUs = 10;
constexpr uint32_t kBiosScrollCellUs = 16;
constexpr std::size_t kRowBytes = kScreenCols * 2;

bool is_text_mode(uint8_t mode) { return mode <= 3 || mode == 7; }

uint8_t columns_of(uint8_t mode) {
    switch (mode) {
        case 0: case 1: case 4: case 5: case 0x0D: case 0x13: return 40;
        default: return 80;
    }
}

uint16_t columns() { return static_cast<uint16_t>(pc().bda[0x4A] | pc().bda[0x4B] << 8); }

struct Window {
    int top, left, bottom, right;
};

// Clamps a window to the screen; false when nothing of it is left.
bool clip(Window& w) {
    int last_col = columns() - 1;
    w.bottom = std::min(w.bottom, kScreenRows - 1);
    w.right = std::min(w.right, last_col);
    return w.top <= w.bottom && w.left <= w.right;
}

uint8_t* cell(int row, int col) { return pc_page0() + (row * columns() + col) * 2; }

void mark_row_part(const Window& w, int row) {
    std::size_t bytes = static_cast<std::size_t>(w.right - w.left + 1) * 2;
    video_mark_written(pc_mode() == 7 ? kMonoSegment : kColorSegment, static_cast<uint16_t>(cell(row, w.left) - pc_page0()),
                       bytes);
}

void copy_row_part(const Window& w, int from_row, int to_row) {
    std::memmove(cell(to_row, w.left), cell(from_row, w.left), static_cast<std::size_t>(w.right - w.left + 1) * 2);
    mark_row_part(w, to_row);
}

void blank_row_part(const Window& w, int row, uint8_t attr) {
    fill_cells(cell(row, w.left), static_cast<std::size_t>(w.right - w.left + 1), ' ', attr);
    mark_row_part(w, row);
}

void scroll(bool up, uint8_t lines, uint8_t attr, Window w) {
    machine_charge_us(kBiosCallUs);
    if (!clip(w)) return;
    int height = w.bottom - w.top + 1;
    int shift = (lines == 0 || lines > height) ? height : lines;
    machine_charge_us(kBiosScrollCellUs * static_cast<uint32_t>(height * (w.right - w.left + 1)));
    if (up) {
        for (int row = w.top; row + shift <= w.bottom; ++row) copy_row_part(w, row + shift, row);
        for (int row = w.bottom - shift + 1; row <= w.bottom; ++row) blank_row_part(w, row, attr);
    } else {
        for (int row = w.bottom; row - shift >= w.top; --row) copy_row_part(w, row - shift, row);
        for (int row = w.top; row < w.top + shift; ++row) blank_row_part(w, row, attr);
    }
}

}  // namespace

BATKIT_FRAME_PATH uint8_t* video_memory(uint16_t segment, std::size_t end) {
    if (segment == kColorSegment) return pc().color_memory.data_below(end);
    if (segment == kMonoSegment) return pc().mono_memory.data_below(end);
    return nullptr;
}

BATKIT_FRAME_PATH void video_mark_written(uint16_t segment, uint16_t offset, std::size_t bytes) {
    if (video_memory(segment, 0) != pc_page0()) return;
    uint8_t* marks = pc().written.data();  // once: a store through uint8_t may alias anything
    // The bytes from offset up to the end of the segment's 64 KB, then from
    // its start where the write wraps around: the cells of page 0 among them.
    std::size_t up_to_wrap = std::min<std::size_t>(bytes, 0x10000 - std::size_t{offset});
    auto mark = [&](std::size_t from, std::size_t count) {
        if (count == 0 || from >= kPageBytes) return;
        std::size_t last = std::min(from + count, kPageBytes) - 1;
        std::memset(marks + from / 2, 1, last / 2 - from / 2 + 1);
        std::size_t first_row = from / kRowBytes, last_row = last / kRowBytes;  // below 25
        pc().changed_rows |= ((uint32_t{2} << last_row) - 1) & ~((uint32_t{1} << first_row) - 1);
    };
    mark(offset, up_to_wrap);
    mark(0, std::min<std::size_t>(bytes - up_to_wrap, 0x10000));
}

BATKIT_FRAME_PATH void video_mark_written_column(uint16_t segment, uint16_t offset, int count) {
    if (video_memory(segment, 0) != pc_page0()) return;
    uint8_t* marks = pc().written.data();
    uint32_t rows = 0;
    for (std::size_t at = offset; count > 0 && at < kPageBytes; --count, at += kRowBytes) {
        std::size_t last = std::min(at + 1, kPageBytes - 1);  // a cell's two bytes, inside the page
        marks[at / 2] = marks[last / 2] = 1;
        rows |= uint32_t{1} << (at / kRowBytes) | uint32_t{1} << (last / kRowBytes);
    }
    pc().changed_rows |= rows;
}

uint8_t* bios_data_area() { return pc().bda.data(); }

uint8_t pc_mode() { return pc().bda[0x49]; }

BATKIT_FRAME_PATH uint8_t* pc_page0() {
    VideoSegment& segment = pc_mode() == 7 ? pc().mono_memory : pc().color_memory;
    return segment.data_below(kPageBytes);
}

VideoMode bios_video_mode() {
    machine_charge_us(kBiosCallUs);
    return {pc().bda[0x49], static_cast<uint8_t>(columns()), pc().bda[0x62]};
}

void bios_video_set_mode(uint8_t mode) {
    machine_charge_us(kBiosCallUs);
    PcState& s = pc();
    bool mono = mode == 7;
    uint8_t cols = columns_of(mode);
    s.bda[0x49] = mode;
    s.bda[0x4A] = cols;
    s.bda[0x4B] = 0;
    s.bda[0x62] = 0;
    s.bda[0x84] = kScreenRows - 1;
    s.bda[0x87] = mono ? 0x62 : 0x60;  // bit 1: monochrome display
    s.bda[0x88] = mono ? 0x0B : 0x09;
    std::memset(s.bda.data() + 0x50, 0, 16);  // cursor home on every page
    s.bda[0x61] = mono ? 0x0B : 0x06;
    s.bda[0x60] = mono ? 0x0C : 0x07;
    s.blink = true;
    s.display_combination = mono ? 7 : 8;
    VideoSegment& memory = mono ? s.mono_memory : s.color_memory;
    if (is_text_mode(mode)) memory.blank(mono ? 0x800 : 0x4000, ' ', 0x07);
    else memory.blank(0x4000, 0, 0);
    s.written.fill(1);
    s.changed_rows = ~uint32_t{0};
}

CursorState bios_cursor() {
    machine_charge_us(kBiosCallUs);
    const auto& bda = pc().bda;
    return {bda[0x51], bda[0x50], bda[0x61], bda[0x60]};
}

void bios_cursor_set_shape(uint8_t start, uint8_t end) {
    machine_charge_us(kBiosCallUs);
    pc().bda[0x61] = start;
    pc().bda[0x60] = end;
}

void bios_cursor_set_position(uint8_t row, uint8_t col) {
    machine_charge_us(kBiosCallUs);
    pc().bda[0x50] = col;
    pc().bda[0x51] = row;
}

void bios_scroll_up(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    scroll(true, lines, attr, {top, left, bottom, right});
}

void bios_scroll_down(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    scroll(false, lines, attr, {top, left, bottom, right});
}

uint8_t bios_display_combination() {
    machine_charge_us(kBiosCallUs);
    return pc().display_combination;
}

// The attribute controller changes how every cell with bit 7 looks, written
// or not: those cells count as written, so the terminal shows them in the
// new mode too.
void video_set_blink(bool enabled) {
    PcState& s = pc();
    if (s.blink == enabled) return;
    s.blink = enabled;
    s.changed_rows = ~uint32_t{0};
    const uint8_t* page = pc_page0();
    for (std::size_t cell = 0; cell < s.written.size(); ++cell)
        if (page[cell * 2 + 1] & 0x80) s.written[cell] = 1;
}

bool video_blink() { return pc().blink; }
