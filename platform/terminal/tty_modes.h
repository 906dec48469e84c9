// The modes a terminal had before the first batkit program on it changed
// them, shared by the programs running on it at the same time.
//
// Two programs started together (`velk /ask A & velk /ask B`) each save the
// modes they find; the second finds the first one's raw mode and, restoring
// what it saw, would leave the terminal raw after both. So the first writes
// the modes it found, with the raw mode it sets, to a file beside the
// terminal's screen file, before it sets them; a program that finds the
// terminal in exactly that raw mode takes the recorded modes as its own.
// Whatever order they end in, the last leaves the terminal as it was
// before the first.
#pragma once

#include <string>
#include <termios.h>

// Given the modes found (*found) and the raw mode about to be set, answers
// in *found the modes to give back at the end, and records them for the
// programs that start while this one runs. modes_path "" does nothing.
void tty_modes_share(const std::string& modes_path, termios* found, const termios& raw);

// Same line discipline (the flags and the read timing).
bool tty_modes_same(const termios& a, const termios& b);
