// Snaps at emulated times (BATKIT_SNAP_AT, virtual PC only): the screen as
// it stands when the clock first reaches each time, recorded like the key
// script's <snap>, for programs that never look at the keyboard (an effect
// half-way). Times: "1.5s" or "300ms", comma separated, in any order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The times in microseconds, sorted; false on a malformed list.
bool timed_snaps_parse(const std::string& text, std::vector<uint64_t>* times_us);

// Reads BATKIT_SNAP_AT; a bad value stops the run like other variables.
void timed_snaps_start();

// Takes the snaps whose time has come.
void timed_snaps_check(uint64_t now_us);
