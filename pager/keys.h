// The keys while viewing, as a table of key words and moves.
#pragma once

namespace murlo {

// Reads keys and moves until Escape; refused keys sound the refusal.
void keys_run();

}  // namespace murlo
