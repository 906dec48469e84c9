// Host text conversion inside the platform: the arguments' own host form.
#pragma once

#include <string>

// Remembers the host form of an argument whose PC text lost characters the
// code page lacks, so that the text given back to the host (a file name to
// search, a directory to change to) is the name the user typed, never one
// that merely looks the same in code page 437. A PC text that two different
// host texts share is given back as it is.
void host_text_remember_argument(const std::string& pc_text, const std::string& host_text);
