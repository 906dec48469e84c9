// Parent environment variables: the block of NAME=value strings that belongs
// to the shell running the batch file, edited in place.
//
// A block is a run of NUL-terminated strings ended by an empty string, of a
// fixed size in bytes (a multiple of 16); its last two bytes always end the
// list. Names are compared byte for byte (case matters); a search key is the
// name followed by "=" ("COUNTER=").
#pragma once

#include <cstdint>

#include "platform/machine.h"

// The shell's block and its size in bytes; {nullptr, 0} when there is none.
EnvironmentBlock find_parent_environment();

// The first string (NAME=value) that begins with key, or nullptr.
const char* find_variable(const uint8_t* block, const char* key);

// 0 when the variable was there and has been removed (the rest closes the
// gap, freed bytes at the end become zeros), -1 when it was not (unchanged).
int remove_variable(uint8_t* block, uint16_t size, const char* key);

// Stores "NAME=value" at the end of the block, replacing an earlier NAME.
// 0 when all of it fits, -1 when the value had to be cut short.
int set_variable(uint8_t* block, uint16_t size, const char* assignment);

// Bytes the program's own environment copy occupies: sum of length + 1.
int environment_bytes_used();

// True when environment_bytes_used() + reserve < size.
bool has_room(uint16_t size, int reserve);
