// Keys and mouse reports from the outer terminal to the inner one, as they
// come: the inner terminal's line discipline turns Ctrl+C and Ctrl+Z into
// signals for its foreground job. Bytes the inner side cannot take at once
// wait here (the pty's input buffer is full while the program is busy).
#pragma once

#include <cstddef>
#include <string>

struct InputPath {
    std::string waiting;  // bytes for the inner terminal
};

// Reads what the outer terminal sent; false when it has gone away (end of
// file or an error: the terminal was closed).
bool input_path_read(InputPath* input, int outer_fd);

// Adds bytes for the inner terminal (answers to its queries).
void input_path_add(InputPath* input, const std::string& bytes);

// Writes what waits to the inner terminal as far as it takes it.
void input_path_flush(InputPath* input, int master_fd);

// Where the waiting bytes hold the suspend key (Ctrl+Z) that the inner
// terminal would turn into a stop signal no one gets: its foreground job is
// the script's own process group, which has no job-control shell above it
// and whose stop signals from the terminal the system discards. npos when
// there is none (a job-control shell inside, or a program reading keys raw).
std::size_t input_path_lost_suspend(const InputPath& input, int master_fd, int script_group);

inline bool input_path_waiting(const InputPath& input) { return !input.waiting.empty(); }
