// The controlling terminal: opening it, raw mode, size, writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <termios.h>

// Opens /dev/tty (so redirected standard input and output do not matter);
// -1 when the process has no terminal.
int tty_open();

// The device number of the terminal itself behind tty (which may be
// /dev/tty, whose own number names no terminal); 0 when it cannot be told.
uint64_t tty_device(int tty);

// Saves the terminal's modes in *saved and switches to the mode the
// machine needs; false when the modes cannot be read. `share` is called
// with both before the switch (tty_modes.h), and may change *saved.
bool tty_raw(int fd, termios* saved, termios* raw, void (*share)(termios* saved, const termios& raw) = nullptr);

// Puts exact saved modes back (async-signal-safe).
void tty_restore(int fd, const termios& saved);

// Size in cells; false when the terminal does not tell.
bool tty_size(int fd, int* rows, int* cols);

// A key string of the terminal from terminfo (key_capabilities.h).
struct TtyKeyString {
    std::string name;   // the capability: "kf1", "kcuu1", ...
    std::string bytes;  // what the terminal sends for the key
};

class TerminfoEntry;

// What the terminal type declares in terminfo, read once per run.
struct TtyCaps {
    int colors = -1;     // "colors"; -1 when the type is unknown
    bool bce = false;    // erased cells take the current background
    bool rep = false;    // repeats the previous character
    bool ech = false;    // erases characters in place
    bool blink = false;  // has a blink attribute
    bool scroll = false;   // scroll region and scrolls by n lines (csr, indn, rin)
    bool margins = false;  // left and right margins (smglr)
    // The terminfo entry as it was read, kept for tty_key_strings: the
    // terminal's description is read from disk once per run.
    std::shared_ptr<const TerminfoEntry> entry;
};
TtyCaps tty_caps(const char* term);

// The key strings the terminal type has, for the key decoder, taken from
// the entry tty_caps() read. Asked for only when a run first waits for a
// key: most runs read none.
std::vector<TtyKeyString> tty_key_strings(const TtyCaps& caps);

// Number of colours the terminal type has in terminfo (its "colors"); -1
// when the type is unknown.
inline int tty_colors(const char* term) { return tty_caps(term).colors; }

// Asks the terminal where its cursor is (a cursor position report) and
// waits at most timeout_ms for the answer. Reads a byte at a time, so
// nothing after the answer is taken; the bytes that came before it (keys
// typed meanwhile) are added to *typed. Row and column count from 0. False
// when the terminal did not answer in time.
bool tty_query_cursor(int fd, int* row, int* col, int timeout_ms, std::string* typed);

// A cursor position report at the end of bytes ("ESC [ row ; col R"): its
// length, else 0; row and column as sent (from 1).
std::size_t tty_cursor_report_at_end(const std::string& bytes, int* row, int* col);
