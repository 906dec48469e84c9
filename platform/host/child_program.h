// Child programs: how a DOS command text becomes a host program to run.
#pragma once

#include <string>
#include <vector>

// The host argv that runs a DOS command text: COMSPEC /c TEXT when COMSPEC
// names a program that can be run (without an extension also tried with
// .com, .exe and .bat), else command.com in the current directory or along
// PATH, else /bin/sh -c with the text mapped by the host command table.
// `lookup` answers the value of an environment variable or null.
std::vector<std::string> child_host_argv(const std::string& dos_text, const char* (*lookup)(const char*));

// The /bin/sh command line for a DOS command text when no DOS interpreter
// is at hand: BATKIT_CMD_<NAME> if set, else the table's host program, a
// note for commands never run on a host (FORMAT), or the interpreter's
// "Bad command or file name" for a host program that is missing. The DOS
// words after the command name are the shell's positional parameters.
std::string child_shell_command(const std::string& dos_text, const char* (*lookup)(const char*));

// Starts argv with the terminal as it stands, the interrupt and quit keys
// the child's alone, and waits for it; false when it could not be started.
bool child_spawn_wait(const std::vector<std::string>& argv);
