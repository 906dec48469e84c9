// Signals of the terminal backend.
//
// SIGINT, SIGTERM, SIGHUP only set a flag and wake the backend through a
// self-pipe; the backend then ends the run from ordinary code
// (machine_end_by_signal), so the screen state is saved and the terminal
// restored as on any other exit before the process dies of the signal. Crash signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) restore the terminal from precomputed bytes and the saved
// modes, then die of the signal. SIGTSTP gives the terminal back before the
// process stops; SIGCONT takes it again and asks for a full repaint.
// SIGWINCH asks for a repaint at the new size.
#pragma once

#include <cstddef>
#include <termios.h>

// Installs the handlers. tty_fd may be -1 (no terminal: only the flags).
void signals_install(int tty_fd, const termios* saved, const termios* raw);

// The modes to take again after SIGCONT (they change with Ctrl+C as a key).
void signals_set_raw(const termios& raw);

// The terminal went raw after the handlers were installed: the modes to
// give back from a handler, and to take again after SIGCONT.
void signals_set_modes(const termios& saved, const termios& raw);

// Puts the default handlers back (the run is over).
void signals_uninstall();

// Bytes written to the terminal when it is given back from a handler
// (cursor, colours, cursor shape); empty until the run has drawn.
void signals_set_restore_bytes(const char* bytes, std::size_t length);

// Read end of the self-pipe: readable when a signal wants attention.
int signals_wake_fd();

// Empties the self-pipe.
void signals_drain();

// A pending SIGINT/SIGTERM/SIGHUP (its number), else 0.
int signals_quit_pending();

// Consumes a pending repaint request (SIGWINCH, SIGCONT).
bool signals_take_repaint();
