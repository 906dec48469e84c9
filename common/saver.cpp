// The idle screen saver: blank the screen, let a spinner wander with a
// trail of dots and the odd spark burst, give the screen back on a key.
//
// Pace: one spinner step every 22 016 us, one burst distance every 62 500 us.
// The spinner turns seven times at each place (colours 0x09 .. 0x0F), then
// drops a dot and moves; the erase slot runs one ahead of the write slot, so
// the five most recent dots stay on the screen.
#include "saver.h"

#include "cell.h"
#include "cursor.h"
#include "delay.h"
#include "key.h"
#include "random.h"
#include "screen.h"
#include "spinner.h"

namespace {

constexpr uint8_t kFirstColor = 0x09;
constexpr uint8_t kLastColor = 0x0F;
constexpr uint16_t kSpinStepUs = 0x5600;
constexpr uint16_t kBurstStepUs = 62500;
constexpr int kBurstMaxDistance = 12;
constexpr uint16_t kDot = 0x07F9;
constexpr uint16_t kBlank = 0x0720;

SaverWalk g_walk{};
uint8_t g_screen[kPageBytes];

void put(uint16_t row, uint16_t col, uint16_t value) {
    screen_put_cell(static_cast<uint8_t>(row), static_cast<uint8_t>(col), value);
}

void put_point(const SaverPoint& point, uint16_t value) { put(point.row, point.col, value); }

// The eight spark cells at distance k, with their colours.
struct Spark {
    int row, col;
    uint8_t attr;
};

void sparks_at(int r, int c, int k, Spark (&out)[8]) {
    Spark sparks[8] = {{r, c - k, 0x0E}, {r, c + k, 0x0D},     {r - k, c, 0x0C},     {r + k, c, 0x0B},
                       {r - k, c - k, 0x0A}, {r + k, c - k, 0x09}, {r + k, c + k, 0x08}, {r - k, c + k, 0x07}};
    for (int i = 0; i < 8; ++i) out[i] = sparks[i];
}

// The walker moves on: a dot where it stood, the oldest dot erased, one step.
void spin_move_on(SaverSpin& spin) {
    g_walk.trail[spin.write_slot] = g_walk.walker;
    put_point(g_walk.walker, kDot);
    put_point(g_walk.trail[spin.erase_slot], kBlank);
    spin.erase_slot = static_cast<uint8_t>((spin.erase_slot + 1) % 6);
    saver_step(g_walk);
    spin.write_slot = static_cast<uint8_t>((spin.write_slot + 1) % 6);
    spin.color = kFirstColor;
}

// One spinner step at the walker position.
void spin_step(SaverSpin& spin) {
    uint8_t phase = spin.phase & 3;
    put_point(g_walk.walker, cell_make(spinner_char(phase), spin.color));
    spin.phase = static_cast<uint8_t>((phase + 1) & 3);
    if (phase == 3) {
        if (spin.color < kLastColor) ++spin.color;
        else spin_move_on(spin);
    }
    delay_us(kSpinStepUs);
}

}  // namespace

SaverWalk& saver_walk() { return g_walk; }

void saver_reset() { g_walk = SaverWalk{}; }

void saver_move(SaverWalk& walk, int direction) {
    SaverPoint from = walk.walker;
    walk.walker.row = static_cast<uint16_t>(walk.walker.row + kSaverDirections[direction][0]);
    walk.walker.col = static_cast<uint16_t>(walk.walker.col + kSaverDirections[direction][1]);
    walk.previous_direction = direction;
    if (walk.walker.row > 24) {
        walk.previous_direction = walk.walker.row == 25 ? 4 : 5;
        walk.walker.row = from.row;
    }
    if (walk.walker.col > 79) {
        walk.previous_direction = walk.walker.col == 80 ? 7 : 6;
        walk.walker.col = from.col;
    }
}

void saver_step(SaverWalk& walk) {
    if (random_below(16) == 0) saver_burst(walk, walk.walker.row, walk.walker.col);
    int direction = walk.previous_direction;
    if (random_below(4) == 0) {
        direction = random_below(8);
        if (direction == walk.previous_direction + 1) direction = random_below(8);
    }
    saver_move(walk, direction);
}

void saver_burst(const SaverWalk& walk, uint16_t row, uint16_t col) {
    if (row < 1 || row > 24 || col < 1 || col > 79) return;
    for (const SaverPoint& dot : walk.trail) put_point(dot, kBlank);
    for (uint8_t ch : {0xF9, 0xF8, 0x2A, 0x0F}) put(row, col, cell_make(ch, 0x0F));
    int r = row, c = col;
    for (int k = 1; k <= kBurstMaxDistance; ++k) {
        Spark sparks[8];
        sparks_at(r, c, k, sparks);
        for (const Spark& s : sparks) put(static_cast<uint16_t>(s.row), static_cast<uint16_t>(s.col), cell_make(0xFA, s.attr));
        delay_us(kBurstStepUs);
        put(row, col, cell_make(k % 2 == 1 ? 0xF9 : 0x2A, 0x0F));
        for (const Spark& s : sparks) put(static_cast<uint16_t>(s.row), static_cast<uint16_t>(s.col), kBlank);
        int next = k + 1;
        if (r - next < 0 || r + next > 24 || c - next < 0 || c + next > 79) break;
    }
    put(row, col, kBlank);
}

void saver_run(SaverSpin& spin, bool cursor_visible, uint8_t seed_minute, const SaverStop& stop) {
    random_seed(seed_minute);
    g_walk.walker.row = static_cast<uint16_t>(random_below(25));
    g_walk.walker.col = static_cast<uint16_t>(random_below(80));
    if (cursor_visible) cursor_hide();
    screen_save(g_screen);
    screen_fill(0x07, ' ');
    while (key_poll() == 0 && !(stop && stop())) spin_step(spin);
    screen_restore(g_screen);
    if (cursor_visible) cursor_show();
}
