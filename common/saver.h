// The idle screen saver: a spinner that wanders over a blanked screen,
// leaving a trail of five dots and now and then throwing a burst of sparks,
// until a key is pressed; then the screen comes back byte for byte.
//
// The walker position, its previous direction and the six trail positions
// are kept for the whole run and shared by all activations; the spinner's
// colour, phase and trail slots (SaverSpin) belong to the caller's wait.
#pragma once

#include <cstdint>
#include <functional>

// Spinner state of one waiting routine, carried from one activation to the next.
struct SaverSpin {
    uint8_t color = 0x09;      // spinner attribute, 0x09 .. 0x0F
    uint8_t phase = 0;         // next spinner character: 0 "|", 1 "/", 2 0xC4, 3 "\"
    uint8_t write_slot = 0;    // trail slot that receives the next dot, 0 .. 5
    uint8_t erase_slot = 1;    // trail slot whose dot is erased next, 0 .. 5
};

// Optional extra end test, asked once per spinner step beside the key poll
// (the menu ends the saver on mouse movement or a button); true ends it.
using SaverStop = std::function<bool()>;

// One activation: seeds the generator with seed_minute (the minute of the
// last time read, 0 if none), blanks the screen and runs the spinner until a
// key (consumed and discarded) or stop() ends it; then restores the screen.
// With cursor_visible the hardware cursor is hidden meanwhile and shown after.
void saver_run(SaverSpin& spin, bool cursor_visible, uint8_t seed_minute, const SaverStop& stop = {});

// ---- the walk, open to tests

struct SaverPoint {
    uint16_t row;  // compared unsigned: a step to -1 counts as off the screen
    uint16_t col;
};

struct SaverWalk {
    SaverPoint walker;        // spinner position
    int previous_direction;   // 0 .. 7, the row/column steps of kSaverDirections
    SaverPoint trail[6];      // dot positions, all (0, 0) at program start
};

// Row and column change of the eight walk directions.
constexpr int kSaverDirections[8][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}};

// The run's walk state; saver_reset puts it back to its program-start values.
SaverWalk& saver_walk();
void saver_reset();

// Moves the walker one cell in direction; a step off the screen turns it
// back (up from row 25, down from row -1, left from column 80, right from -1).
void saver_move(SaverWalk& walk, int direction);

// One step of the random walk: perhaps a spark burst, then a move.
void saver_step(SaverWalk& walk);

// The spark burst at (row, col); nothing on row 0 or column 0.
void saver_burst(const SaverWalk& walk, uint16_t row, uint16_t col);
