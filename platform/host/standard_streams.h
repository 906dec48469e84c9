// Standard input, output and error as a run finds them.
//
// A program started with one of them closed (`>&-`) must not have the
// first file it opens take that number: its answer would go into that file,
// or onto the terminal it draws on. Each closed one is held by /dev/null
// opened the other way round, so writing to a closed standard output still
// fails (EBADF) as it would have, and is reported.
#pragma once

#include <string>

void standard_streams_reserve();

// Writes text to standard output. On failure says so on standard error
// ("NAME: cannot write to standard output: REASON") and answers false.
bool standard_output_write(const char* name, const std::string& text);

// Status of a run whose answer or output could not be written.
constexpr int kOutputFailedStatus = 125;
