// The effects with sound. The kit runs its ticks at 72.8 Hz (rate 1) for
// all but "/beep", which uses the standard 18.2 Hz. The sounds run beside
// the pictures: no effect waits for its notes, and the stop at the end of
// the run cuts off what is still queued.
#include "sound_effect.h"

#include "common/delay.h"
#include "common/screen.h"
#include "effect.h"
#include "shift.h"

namespace fenk {

namespace {

constexpr uint16_t kQueueBytes = 5120;
constexpr uint8_t kFastTicks = 1;
constexpr uint16_t kBeepQueueBytes = 512;
constexpr uint8_t kStandardTicks = 3;

bool g_started = false;

// "/splt", "/tnl" and "/diag" are paced by nothing but their cell writes,
// each a call of the program's cell routine. On the PC they were written
// for, an IBM PC/XT (8088 at 4.77 MHz), one such write took about 105
// clocks (pushing the arguments, the call, the offset, the word store over
// the 8-bit bus, the return; the 8088's instruction timings): 22 us. The
// screen layer charges only the store of a cell, so these effects charge
// the rest themselves; effects with timed waits keep their times.
constexpr uint32_t kPeriodCellWriteUs = 22;

void charge_period_writes(int writes) { machine_charge_us(kPeriodCellWriteUs * static_cast<uint32_t>(writes)); }

uint16_t blank(uint8_t attr) { return static_cast<uint16_t>(attr << 8 | ' '); }

uint16_t cell(uint8_t character, uint8_t attr) { return static_cast<uint16_t>(attr << 8 | character); }

uint8_t u8(int value) { return static_cast<uint8_t>(value); }

// "/splt": one pass over the rows with the left part n cells wide.
void split_pass(int n, uint8_t attr) {
    for (int row = 0; row <= 24; ++row) {
        for (int col = 1; col <= n; ++col) screen_put_cell(u8(row), u8(col - 1), screen_get_cell(u8(row), u8(col)));
        screen_put_cell(u8(row), u8(n), blank(attr));
        for (int col = 79; col >= 79 - n; --col) screen_put_cell(u8(row), u8(col), screen_get_cell(u8(row), u8(col - 1)));
        screen_put_cell(u8(row), u8(78 - n), blank(attr));
        charge_period_writes(2 * n + 4);
    }
}

// "/tnl": each cell of a ring is written three times, the drawing's only pacing.
void ring_cell(int row, int col, uint8_t character, uint8_t attr) {
    for (int i = 0; i < 3; ++i) screen_put_cell(u8(row), u8(col), cell(character, attr));
    charge_period_writes(3);
}

void tunnel_pass(uint8_t horizontal, uint8_t vertical, uint8_t attr) {
    int top = 0, right = 79, bottom = 24, left = 0;
    for (int ring = 0; ring < 12; ++ring) {
        for (int col = left; col <= right; ++col) ring_cell(top, col, horizontal, attr);
        ++top;
        for (int row = top; row <= bottom; ++row) ring_cell(row, right, vertical, attr);
        --right;
        for (int col = right; col >= left; --col) ring_cell(bottom, col, horizontal, attr);
        --bottom;
        for (int row = bottom; row >= top; --row) ring_cell(row, left, vertical, attr);
        ++left;
    }
    for (int col = 12; col <= 77; ++col) screen_put_cell(12, u8(col), cell(horizontal, attr));
    charge_period_writes(77 - 12 + 1);
}

struct Block {
    uint8_t top, left, bottom, right;
};

// Quarter by quarter (top left, bottom right, bottom left, top right), and
// in each quarter its top-left, bottom-right, bottom-left and top-right block.
constexpr Block kBlocks[16] = {
    {0, 0, 5, 19},     {6, 20, 12, 39},   {6, 0, 12, 19},    {0, 20, 5, 39},
    {13, 40, 18, 59},  {19, 60, 24, 79},  {19, 40, 24, 59},  {13, 60, 18, 79},
    {13, 0, 18, 19},   {19, 20, 24, 39},  {19, 0, 24, 19},   {13, 20, 18, 39},
    {0, 40, 5, 59},    {6, 60, 12, 79},   {6, 40, 12, 59},   {0, 60, 5, 79},
};

void block_fill(int number, uint8_t attr) {
    const Block& b = kBlocks[number - 1];
    effect_clear_rect(b.top, b.left, b.bottom, b.right, attr);
}

}  // namespace

bool sound_effect_started() { return g_started; }

void effect_split(uint8_t attr) {
    sound_start(kQueueBytes, kFastTicks);
    sound_sweep(523, 13, 20, 1);
    g_started = true;
    for (int n = 40; n >= 1; --n) split_pass(n, attr);
    split_pass(1, attr);
}

void effect_tunnel(uint8_t attr) {
    sound_start(kQueueBytes, kFastTicks);
    sound_sweep(523, 13, 20, 1);
    g_started = true;
    tunnel_pass(196, 179, attr);  // ─ │
    tunnel_pass(205, 186, attr);  // ═ ║
    screen_fill(attr, ' ');
}

void effect_diagonal(uint8_t attr) {
    if (sound_start(kQueueBytes, kFastTicks) == kSoundStarted) sound_sweep(784, -1, 80, 1);
    g_started = true;
    int width = 1;
    for (int step = 0; step < 105; ++step) {
        for (int col = 0; col < width; ++col) {
            shift_column_down(u8(col), attr);
            charge_period_writes(kScreenRows);
        }
        if (width < 80) ++width;
    }
}

void effect_strange(uint8_t attr) {
    sound_start(kQueueBytes, kFastTicks);
    screen_xor_attrs(0xFF);
    sound_sweep(1047, 1, 25, 1);
    delay_us(300006);
    sound_sweep(523, 2, 15, 1);
    screen_fill(attr, 197);  // ┼
    delay_us(100002);
    sound_sweep(262, 2, 15, 1);
    screen_fill(attr, 206);  // ╬
    delay_us(100002);
    sound_sweep(131, 2, 15, 1);
    delay_us(200004);
    screen_fill(attr, ' ');
    g_started = true;
}

void effect_block_out(uint8_t attr) {
    constexpr uint32_t kBlockUs = 111104;
    sound_start(kQueueBytes, kFastTicks);
    g_started = true;
    sound_note(220, 2);
    block_fill(1, attr);
    for (int number = 2; number <= 15; ++number) {
        delay_us(kBlockUs);
        sound_note(number % 2 == 0 ? 73 : 220, 2);
        block_fill(number, attr);
    }
    delay_us(kBlockUs);
    block_fill(16, attr);
}

void effect_beep(uint8_t attr) {
    if (sound_start(kBeepQueueBytes, kStandardTicks) != kSoundStarted) {
        stdout_write("\a", 1);
    } else {
        sound_note(220, 6);
        sound_note(73, 12);
        g_started = true;
    }
    screen_fill(attr, ' ');
    // The stop at the end of the run cuts the second note short.
    if (g_started) delay_us(666672);
}

}  // namespace fenk
