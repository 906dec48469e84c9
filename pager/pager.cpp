#include "pager.h"

#include "frame.h"
#include "line_reader.h"
#include "platform/machine.h"

namespace murlo {

namespace {

PagerState g_pager;

// Tones while End runs through the file: a held note rising 6 Hz a page,
// then, on the last page, a falling sweep of one tick a note.
constexpr uint16_t kRunFirstHz = 131;
constexpr uint16_t kRunStepHz = 6;
constexpr uint16_t kSweepHz = 330;
constexpr int16_t kSweepStepHz = -13;
constexpr uint16_t kSweepNotes = 24;

// Line numbers computed back from last_line stay on the table: the rules
// that compute them hold for a file that does not change under the pager,
// and one that shrinks or grows must not take them below line 0.
int line_at_least_0(int line) { return line < 0 ? 0 : line; }

void seek_to_line(int line) { stream_seek(g_pager.stream, g_pager.line_offsets[line]); }

void record_last(int line) {
    if (g_pager.last_line == 0) g_pager.last_line = line;
}

// Reads display line next_line onto a row; true when it met the end.
bool read_line_at(uint8_t row) {
    PagerState& s = g_pager;
    uint64_t& entry = s.line_offsets[s.next_line];
    if (entry == 0) entry = stream_tell(s.stream);
    char text[kLineChars + 1];
    bool end = line_read(s.stream, text);
    if (end) {
        s.end = true;
        record_last(s.next_line);
    }
    frame_put_line(row, text, s.text_attr);
    return end;
}

void leave_end() {
    g_pager.end = false;
    frame_unmark_end();
}

}  // namespace

PagerState& pager_state() { return g_pager; }

void pager_reset(ByteSource source, uint8_t text_attr) {
    g_pager.line_offsets.fill(0);
    g_pager.next_line = 0;
    g_pager.end = false;
    g_pager.last_line = 0;
    g_pager.short_page = false;
    g_pager.text_attr = text_attr;
    stream_attach(g_pager.stream, source);
    stream_detect_utf8(g_pager.stream);
}

void pager_show_page() {
    PagerState& s = g_pager;
    frame_clear_text(s.text_attr);
    s.short_page = false;
    for (uint8_t row = kFirstTextRow; row <= kLastTextRow; ++row) {
        read_line_at(row);
        if (s.end || s.next_line >= kLastTableLine) {
            s.end = true;
            record_last(s.next_line);
            frame_mark_end();
            s.short_page = row < kLastTextRow;
            return;
        }
        ++s.next_line;
    }
}

bool pager_line_down() {
    PagerState& s = g_pager;
    if (s.end) return false;
    frame_scroll_up(s.text_attr);
    if (read_line_at(kLastTextRow)) {
        frame_mark_end();
    } else if (s.next_line < kLastTableLine) {
        ++s.next_line;
    } else {
        s.end = true;
        record_last(kLastTableLine);
        frame_mark_end();
    }
    return true;
}

// After a page turn that met the end above row 22 the screen holds a short
// page, while the moves count as if the last 22 lines were there. Line up
// then redraws those lines in full (last_line - 22 on row 1 up to the line
// before the last on row 22), which is what the same key shows after End.
void line_up_from_short_page() {
    PagerState& s = g_pager;
    leave_end();
    frame_separator();
    frame_clear_text(s.text_attr);
    s.short_page = false;
    s.next_line = line_at_least_0(s.last_line - kPageLines);
    seek_to_line(s.next_line);
    for (uint8_t row = kFirstTextRow; row <= kLastTextRow && s.next_line < kLastTableLine; ++row) {
        read_line_at(row);
        ++s.next_line;
    }
    s.end = false;  // a file that shrank meanwhile: the next line down finds its end again
    seek_to_line(s.next_line);
}

bool pager_line_up() {
    PagerState& s = g_pager;
    if (s.next_line < kPageLines || (s.next_line == kPageLines && !s.end)) return false;
    if (s.end && s.short_page) {
        line_up_from_short_page();
        return true;
    }
    frame_scroll_down(s.text_attr);
    if (s.end) {
        s.end = false;
        frame_separator();
        s.next_line = line_at_least_0(s.last_line - kPageLines);
    } else {
        s.next_line -= kPageLines + 1;
    }
    seek_to_line(s.next_line);
    read_line_at(kFirstTextRow);
    s.end = false;
    s.next_line += kPageLines;
    seek_to_line(s.next_line);
    return true;
}

bool pager_page_down() {
    PagerState& s = g_pager;
    if (s.end) return false;
    if (s.last_line != 0 && s.next_line >= s.last_line - (kPageLines - 1)) {
        s.next_line = line_at_least_0(s.last_line - (kPageLines - 1));
        seek_to_line(s.next_line);
    }
    pager_show_page();
    return true;
}

bool pager_page_up() {
    PagerState& s = g_pager;
    if (s.next_line == kPageLines && !s.end) return false;
    if (s.next_line <= 2 * kPageLines - 1) {
        s.next_line = 0;
        if (s.end) leave_end();
    } else if (s.end) {
        leave_end();
        s.next_line = line_at_least_0(s.last_line - (2 * kPageLines - 1));
    } else {
        s.next_line -= 2 * kPageLines;
    }
    seek_to_line(s.next_line);
    pager_show_page();
    return true;
}

bool pager_go_to_start() {
    PagerState& s = g_pager;
    if (s.next_line == kPageLines && !s.end) return false;
    if (s.end) frame_unmark_end();
    s.next_line = 0;
    s.end = false;
    stream_seek(s.stream, 0);
    pager_show_page();
    return true;
}

bool pager_go_to_end(bool with_tones) {
    PagerState& s = g_pager;
    if (s.end) return false;
    if (with_tones) sound_empty();
    uint16_t hz = kRunFirstHz;
    while (!s.end) {
        if (with_tones) {
            sound_note(hz, 0);
            hz = static_cast<uint16_t>(hz + kRunStepHz);
        }
        pager_show_page();
    }
    if (with_tones) sound_empty();
    s.next_line = line_at_least_0(s.last_line - (kPageLines - 1));
    seek_to_line(s.next_line);
    leave_end();  // the last page puts it back; a file that grew meanwhile may not end there
    pager_show_page();
    if (with_tones) sound_sweep(kSweepHz, kSweepStepHz, kSweepNotes, 1);
    return true;
}

}  // namespace murlo
