// The message cycle: the message followed by one separator cell
// (character 0, shown as a blank), repeated without end. A line of the
// display shows the cycle from a position p, 0 <= p <= length, where
// p == length puts the separator first. Positions count modulo length + 1.
#pragma once

#include <string>

namespace pellivan {

// Moves a position one step forward (the text moves left or up).
int cycle_forward(int position, int length);
// Moves a position one step backward (the text moves right or down).
int cycle_backward(int position, int length);

// Writes the `count` characters of the cycle of `message` from `position`
// to `out` (a line is drawn at every frame: into a buffer of the caller's,
// with nothing allocated).
void cycle_text(const std::string& message, int position, int count, char* out);

}  // namespace pellivan
