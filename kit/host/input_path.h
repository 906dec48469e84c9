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

inline bool input_path_waiting(const InputPath& input) { return !input.waiting.empty(); }
