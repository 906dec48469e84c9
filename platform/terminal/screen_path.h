// Where the screen of a terminal is kept between runs.
#pragma once

#include <string>

// The screen file of the terminal open on tty_fd and its session:
// $XDG_RUNTIME_DIR/batkit/<key>, else <tmp>/batkit-<uid>/<key> with <tmp>
// from $TMPDIR or /tmp. The directory is created private (0700); one that
// is not a real directory owned by this user is refused. Answers "" (keep
// no state) when there is no safe place, with *problem telling why. When
// the file does not exist yet (a session's first run), the files of ended
// sessions are removed first.
std::string screen_path_default(int tty_fd, std::string* problem);

// The key of a terminal and session: "pts-3.s1234" for /dev/pts/3 in session 1234.
std::string screen_path_key(const std::string& tty_name, long session);

// Makes sure dir exists as a private directory of this user.
bool screen_path_private_dir(const std::string& dir, std::string* problem);

// Removes the screen files in dir (and the leftovers of interrupted saves)
// whose session has ended: its leader process is gone, so the terminal
// session they were kept for is over and nothing will read them again.
void screen_path_remove_stale(const std::string& dir);
