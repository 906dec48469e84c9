// The loop counter of batch files: the variable COUNTER in the parent
// environment. Each operation answers its errorlevel.
#pragma once

namespace skeldon {

// COUNTER = value text, when the block has room for it: 0 when stored,
// 255 when it was cut short or there was no room. 0 without a parent
// environment.
int counter_set(const char* text);

// COUNTER read as a number (missing: 0) and moved one step (+1 or -1),
// never past 255 upwards nor below 0 downwards; written back in decimal.
// The new number's low 8 bits; 0 without a parent environment.
int counter_step(int step);

// COUNTER removed: 0 when it was there, 255 when not (or no environment).
int counter_remove();

}  // namespace skeldon
