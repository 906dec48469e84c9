// The pager's state and its moves through the file.
//
// Display lines are numbered from 0 in file order. The line-offset table
// holds the offset at which each of the first 12800 display lines begins,
// written the first time the line is read (0: not read yet; line 0 begins
// at 0 anyway), so every return to an earlier place is one seek. Only one
// display line is ever held; memory does not grow with the file.
//
// next_line is the line the next read delivers: with a full page on the
// screen and the end flag clear, the line on row 1 plus 22; with the end
// flag set (the end marker shown), the line at which the end was met.
// last_line is where the end of the file was first met (12799 when the
// line limit ended it); once recorded it stays for the run.
#pragma once

#include <array>
#include <cstdint>

#include "stream.h"

namespace murlo {

constexpr int kTableLines = 12800;
constexpr int kLastTableLine = kTableLines - 1;
constexpr int kPageLines = 22;

struct PagerState {
    std::array<uint64_t, kTableLines> line_offsets{};
    int next_line = 0;
    bool end = false;
    int last_line = 0;        // 0: not recorded yet
    bool short_page = false;  // the end was met above row 22 by a page turn
    uint8_t text_attr = 0x07;
    LineStream stream;
};

PagerState& pager_state();

// A fresh pager over a source, in the text attribute (nothing drawn).
void pager_reset(ByteSource source, uint8_t text_attr);

// Rows 1 to 22 from next_line on, until the end or the line limit.
void pager_show_page();

// The moves of the keys; each answers false when the key is refused.
bool pager_line_down();
bool pager_line_up();
bool pager_page_down();
bool pager_page_up();
bool pager_go_to_start();
bool pager_go_to_end(bool with_tones);

}  // namespace murlo
