// Drawing the scrolling displays into screen memory.
//
// Every display is the same loop: look at the keyboard, draw a frame from
// the current Motion, wait the step wait, advance. Rows are written as one
// run of 80 cells, columns cell by cell from the top. The rows and columns
// a display draws on are saved before its first frame and put back after
// the key (rows first, then columns), so the rest of the screen is never
// touched. The rolling bar instead saves each row just before covering it
// and puts it back after the step wait.
#include "display.h"

#include <algorithm>
#include <string>

#include "common/cursor.h"
#include "common/delay.h"
#include "common/key.h"
#include "common/screen.h"
#include "cycle.h"
#include "platform/frame_path.h"

namespace pellivan {

namespace {

struct RowBuffer {
    uint8_t bytes[kScreenCols * 2];
};

struct ColumnBuffer {
    uint16_t cells[kScreenRows];
};

// The rows and columns a display draws on, with their saved cells.
struct SavedLines {
    int row_count = 0, col_count = 0;
    int rows[2] = {}, cols[2] = {};
    RowBuffer row_cells[2];
    ColumnBuffer col_cells[2];
};

RowBuffer row_save(int row) {
    RowBuffer saved;
    screen_save_row(static_cast<uint8_t>(row), saved.bytes);
    return saved;
}

void row_restore(int row, const RowBuffer& saved) { screen_restore_row(static_cast<uint8_t>(row), saved.bytes); }

ColumnBuffer column_save(int col) {
    ColumnBuffer saved;
    for (int row = 0; row < kScreenRows; ++row)
        saved.cells[row] = screen_get_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col));
    return saved;
}

void column_restore(int col, const ColumnBuffer& saved) {
    for (int row = 0; row < kScreenRows; ++row)
        screen_put_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col), saved.cells[row]);
}

BATKIT_FRAME_PATH void row_draw(const std::string& message, uint8_t attr, int row, int position) {
    char text[kScreenCols];
    cycle_text(message, position, kScreenCols, text);
    screen_put_count(static_cast<uint8_t>(row), 0, kScreenCols, text, attr);
}

BATKIT_FRAME_PATH void column_draw(const std::string& message, uint8_t attr, int col, int position) {
    char text[kScreenRows];
    cycle_text(message, position, kScreenRows, text);
    screen_put_column(0, static_cast<uint8_t>(col), kScreenRows, text, attr);
}

// A bar of line characters across the row with the message centred on it
// (from column 0, cut to 80 characters, when it is that long).
BATKIT_FRAME_PATH void bar_draw(const std::string& message, uint8_t attr, int row) {
    int length = static_cast<int>(std::min<std::size_t>(message.size(), kScreenCols));
    int col = length < kScreenCols ? (kScreenCols - length) / 2 + 1 : 0;
    screen_hline(static_cast<uint8_t>(row), 0, kScreenCols, attr);
    screen_put_count(static_cast<uint8_t>(row), static_cast<uint8_t>(col), length, message.data(), attr);
}

SavedLines lines_save(const Plan& plan) {
    SavedLines saved;
    switch (plan.mode) {
        case ScrollMode::kRow:
        case ScrollMode::kPause: saved.row_count = 1, saved.rows[0] = plan.line; break;
        case ScrollMode::kCol: saved.col_count = 1, saved.cols[0] = plan.line; break;
        case ScrollMode::kTopBottom: saved.row_count = 2, saved.rows[1] = 24; break;
        case ScrollMode::kLeftRight: saved.col_count = 2, saved.cols[1] = 79; break;
        case ScrollMode::kPerimeter:
            saved.row_count = 2, saved.rows[1] = 24;
            saved.col_count = 2, saved.cols[1] = 79;
            break;
        case ScrollMode::kRoll: break;
    }
    for (int i = 0; i < saved.row_count; ++i) saved.row_cells[i] = row_save(saved.rows[i]);
    for (int i = 0; i < saved.col_count; ++i) saved.col_cells[i] = column_save(saved.cols[i]);
    return saved;
}

void lines_restore(const SavedLines& saved) {
    for (int i = 0; i < saved.row_count; ++i) row_restore(saved.rows[i], saved.row_cells[i]);
    for (int i = 0; i < saved.col_count; ++i) column_restore(saved.cols[i], saved.col_cells[i]);
}

// What Ctrl+C must put back while a display runs: the saved lines and,
// for the rolling bar, the row under it.
struct Interrupted {
    const SavedLines* saved = nullptr;
    const RowBuffer* under = nullptr;
    int under_row = 0;
};
Interrupted g_interrupted;

void interrupted_restore() {
    if (g_interrupted.under) row_restore(g_interrupted.under_row, *g_interrupted.under);
    if (g_interrupted.saved) lines_restore(*g_interrupted.saved);
    cursor_show();
}

}  // namespace

uint8_t display_attribute(const Plan& plan) {
    if (plan.colour != 0) return plan.colour;
    uint8_t line = static_cast<uint8_t>(plan.line);
    switch (plan.mode) {
        case ScrollMode::kRow:
        case ScrollMode::kPause: return screen_attr_at(line, 0);
        case ScrollMode::kCol: return screen_attr_at(0, line);
        case ScrollMode::kTopBottom: return screen_attr_at(0, 24);
        case ScrollMode::kLeftRight: return screen_attr_at(0, 79);
        case ScrollMode::kPerimeter:
        case ScrollMode::kRoll: break;
    }
    return screen_attr_at(0, 0);
}

BATKIT_FRAME_PATH void display_frame_draw(const Plan& plan, uint8_t attr, const Motion& m) {
    const std::string& message = plan.message;
    switch (plan.mode) {
        case ScrollMode::kRow:
        case ScrollMode::kPause: row_draw(message, attr, plan.line, m.first); break;
        case ScrollMode::kCol: column_draw(message, attr, plan.line, m.first); break;
        case ScrollMode::kTopBottom:
            row_draw(message, attr, 0, m.first);
            row_draw(message, attr, 24, m.second);
            break;
        case ScrollMode::kLeftRight:
            column_draw(message, attr, 0, m.first);
            column_draw(message, attr, 79, m.second);
            break;
        case ScrollMode::kPerimeter:
            // Columns first, so the corner cells end up holding the row characters.
            column_draw(message, attr, 0, m.second);
            column_draw(message, attr, 79, m.first);
            row_draw(message, attr, 0, m.first);
            row_draw(message, attr, 24, m.second);
            break;
        case ScrollMode::kRoll: bar_draw(message, attr, m.row); break;
    }
}

BATKIT_FRAME_PATH void display_run(const Plan& plan) {
    if (plan.message.empty()) return;
    int length = static_cast<int>(plan.message.size());
    uint8_t attr = display_attribute(plan);
    SavedLines saved = lines_save(plan);
    bool rolling = plan.mode == ScrollMode::kRoll;
    Motion motion = motion_start(plan.mode, plan.direction, length);
    RowBuffer under{};
    g_interrupted = {&saved, nullptr, 0};
    machine_on_interrupt(interrupted_restore);
    while (key_poll() == 0) {
        if (rolling) {
            under = row_save(motion.row);
            g_interrupted.under = &under;
            g_interrupted.under_row = motion.row;
        }
        display_frame_draw(plan, attr, motion);
        delay_us_or_key(plan.step_wait_us);
        if (rolling) {
            row_restore(motion.row, under);
            g_interrupted.under = nullptr;
        }
        motion_advance(&motion, plan.mode, plan.direction, length);
    }
    machine_on_interrupt(nullptr);
    lines_restore(saved);
}

}  // namespace pellivan
