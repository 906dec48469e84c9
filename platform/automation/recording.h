// Recordings of what a run sends to the terminal (BATKIT_RECORD=FILE.cast):
// an asciicast v2 file, a JSON header line then one line per output event,
// [seconds, "o", "bytes"], that asciinema and web players show with the
// run's real animation.
//
// Several runs append to one file: a script's programs make one recording.
// A run continues from the last event's time in the file; on the terminal
// the real time since that event was written (the file's modification time)
// is added, so the pauses between programs stay as they were. On the
// virtual PC times are emulated and the header has no date, so the same
// scripted run gives the same file on every machine.
//
// Recording never changes the run: a file that cannot be opened, is not a
// recording or fails to write is given up and reported once, by
// recording_finish(), after the terminal has been restored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class RecordClock { kReal, kEmulated };

// Opens the file named by BATKIT_RECORD (nothing to do when unset) and
// records screen_bytes, the screen the run starts from painted in full, so
// that a recording plays on its own even where the terminal itself was
// only sent the cells that change.
void recording_start(RecordClock clock, std::string_view screen_bytes = {});

// Is a recording being written?
bool recording_on();

// Appends the bytes as one output event: at the real time since
// recording_start (kReal) or at the emulated time now_us (kEmulated).
void recording_write(std::string_view bytes, uint64_t now_us = 0);

// Closes the file and reports a failure on standard error, once.
void recording_finish();

// The event line for bytes at a time in seconds, newline included.
std::string recording_event_line(double seconds, std::string_view bytes);
