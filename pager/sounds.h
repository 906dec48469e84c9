// The pager's sound effects: the kit started once viewing begins, Ctrl+S
// to switch them off and on, and the refusal signal.
#pragma once

namespace murlo {

// Starts the kit (queue of 5120 bytes, 72.8 Hz ticks). Sound effects are
// on exactly when it started.
void sounds_start();

// Stops the kit (harmless when it did not start).
void sounds_stop();

// Ctrl+S: switches the effects off or on; nothing when the kit did not start.
void sounds_toggle();

bool sounds_on();

// A refused key: three notes while sound effects are on (nothing more
// while the last three still play), else the bell.
void sounds_refuse();

}  // namespace murlo
