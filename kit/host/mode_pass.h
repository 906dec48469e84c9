// The terminal modes an inner program asks for that change what the outer
// terminal sends: mouse reporting and its encodings, focus reports,
// bracketed paste, application cursor keys and keypad. The host watches the
// inner output for them, passes each change on to the outer terminal and
// resets the ones still on when it ends.
//
// Sequences watched (split across writes is fine):
//   CSI ? Pm h / CSI ? Pm l   DECSET / DECRST of 1, 1000, 1002, 1003, 1004,
//                             1005, 1006, 1015, 2004
//   ESC = / ESC >             keypad application / numeric
#pragma once

#include <cstddef>
#include <string>

struct ModePass {
    int state = 0;
    std::string params;
    unsigned on = 0;  // bit per watched mode, bit 31 the application keypad
};

// Appends to *outer the sequences that bring the outer terminal's modes in
// line with the inner program's after these bytes.
void mode_pass_scan(ModePass* pass, const char* bytes, std::size_t size, std::string* outer);

// Appends the sequences that turn every watched mode off that is on.
void mode_pass_reset(ModePass* pass, std::string* outer);

// Appends the sequences that turn on again every watched mode that is on
// (after the host was stopped and the outer terminal reset).
void mode_pass_restore(const ModePass* pass, std::string* outer);
