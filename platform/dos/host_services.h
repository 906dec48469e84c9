// Start and end of the host-side DOS services: the drive map and DOS
// profile, and the parent environment with its hand-off to the shell.
#pragma once

#include <string>

// Reads the profile (BATKIT_DRIVES, BATKIT_DOSVER, ...) at start.
void dos_services_start(bool virtual_machine);

// Builds the parent environment block at start; at exit writes what the
// run set or removed to the hand-off file and adds "env" to the report.
// environment_finish answers why the hand-off could not be written ("" when
// it was): the run's answer is then lost and the run fails.
void environment_start();
std::string environment_finish();

// Without a hand-off file, values the program would set go to standard
// output when it is not the terminal (and bells go to the terminal then);
// when it is the terminal, a note for standard error says how to get them
// ("" when there is nothing to say), shown after the terminal is restored.
bool environment_hands_out_to_stdout();
std::string environment_hand_out_note();
