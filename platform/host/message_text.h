// Host text (a path, a variable's value) put into a message for the user.
// Such text may hold any bytes; written raw, an ESC or a BEL in a file name
// would act on the terminal the message is read on.
#pragma once

#include <string>

// The text as it is when every character of it prints; otherwise in double
// quotes with C escapes (\e, \a, \n, \t, \", \\, \xHH) for the control
// characters, the C1 controls and the bytes that are not UTF-8.
std::string message_quote(const std::string& text);

// A whole message line made safe to print: the same escapes for control
// characters and bytes that are not UTF-8, nothing else changed (no quotes
// added, backslashes kept). Every message line passes through it, so host
// text that was not quoted where it was put in still never acts on the
// terminal.
std::string message_safe(const std::string& line);
