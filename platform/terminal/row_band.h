// Bands of whole rows that moved up or down between two frames, for a
// terminal without left and right margins to scroll each inside a scroll
// region of its own (CSI t;b r, then CSI n S / CSI n T).
//
// Where columns moved different ways (every other one up, the rest down),
// no single scroll of the screen helps much; but the rows where only one
// way's columns still show text gain from a scroll of their own band, as
// the rows where the others show blanks keep them.
//
// Pure, like find_column_shifts: it compares the cells the terminal is
// known to show with the next frame. Every cell of the screen must be the
// run's own, for a band moves whole rows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/terminal/column_shift.h"

// Up to three bands in rows apart from each other, each of all 80 columns
// and each leaving clearly fewer cells to paint, in the order they are to
// be scrolled. Adjacent rows that moved alike come as one band.
std::vector<BlockShift> find_row_bands(const uint8_t* shown, const uint8_t* known, const uint8_t* next);
