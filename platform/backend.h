// The interface every backend implements: what differs between a real
// terminal and the virtual PC. The PC state itself (video memory, BIOS data
// area, keyboard buffer, clock) lives in pc.h and is the same for both.
#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class Backend {
public:
    virtual ~Backend() = default;

    // The emulated clock moved forward to now_us. The terminal presents a
    // frame at each frame boundary and sleeps so real time follows.
    virtual void time_passed(uint64_t now_us) = 0;

    // A key look: move any keys that have arrived into the BIOS buffer
    // (pc_key_push). Never blocks.
    virtual void keys_collect(uint64_t now_us) = 0;

    // Nothing is in the BIOS buffer and the program waits for a key: block
    // until input may have arrived. Answers the emulated time at which to
    // look again, or nullopt when no key can ever come (the run then stops).
    virtual std::optional<uint64_t> keys_wait(uint64_t now_us) = 0;

    // No key can ever come any more (a key script that has run out,
    // standard input at its end): a program that only polls is stopped
    // after exhausted_polling_us of emulated time instead of spinning.
    virtual bool keys_exhausted() const { return false; }
    virtual uint64_t exhausted_polling_us() const { return 600'000'000; }

    // The waiting service: sleep until a key is in the BIOS buffer or real
    // time reaches the emulated time until_us, looking for keys as input
    // arrives. Answers the emulated time reached (at most until_us), or
    // nullopt for a backend that does not sleep: the caller then polls
    // step by step as a program would.
    virtual std::optional<uint64_t> keys_idle(uint64_t now_us, uint64_t until_us) {
        (void)now_us;
        (void)until_us;
        return std::nullopt;
    }

    // The emulated clock jumps to now_us ahead of real time (a key came
    // mid-step): count real time from here instead of sleeping to catch up.
    virtual void clock_rebase(uint64_t now_us) { (void)now_us; }

    // Ctrl+C arrives as a key (true) or interrupts (false).
    virtual void ctrl_c_as_key(bool on) { (void)on; }

    // Show page 0 now (terminal); nothing on the virtual PC.
    virtual void present() = 0;

    // DOS handle 1 and the bell.
    virtual void stdout_write(const char* text, std::size_t length) = 0;

    // Console text also copied to the real standard error (no terminal).
    virtual void console_copy(const char* text, std::size_t length) = 0;

    // Last words before the process ends: restore the terminal. Must be
    // safe to call from a signal handler path (async-signal-safe parts only
    // when from_signal is set).
    virtual void finish(bool from_signal) = 0;

    // machine_start() has loaded the screen and set the clock to 0: from
    // here on the PC's state is the run's own (the terminal takes the
    // loaded screen as what it shows).
    virtual void run_started() {}

    // A program reset the mouse driver: report pointer moves and buttons
    // from now on (terminal); stopped again by finish().
    virtual void mouse_reporting() {}

    // Runs a child program (host argv) with the terminal handed over in its
    // usual state, waits for it and takes the terminal back. dos_text is the command as the program gave it. Answers
    // false when the program could not be started.
    virtual bool child_run(const std::string& dos_text, const std::vector<std::string>& argv) = 0;

    // Why the keys ran out, for the message when a wait cannot end.
    virtual std::string no_keys_reason() const = 0;

    // Where this backend keeps the screen between runs ("" for nowhere) and
    // the mode a fresh screen starts in (3 colour, 7 monochrome).
    virtual std::string default_screen_path() const = 0;
    virtual uint8_t default_mode() const = 0;

    // Caps, Num and Scroll Lock as the BIOS shift-state bits, where the
    // system tells them; 0 (all off) elsewhere.
    virtual uint8_t lock_state() const { return 0; }
};

// Backends of this build.
class KeyScript;
std::unique_ptr<Backend> make_virtual_backend(std::unique_ptr<KeyScript> script);
std::unique_ptr<Backend> make_terminal_backend(std::unique_ptr<KeyScript> script);
