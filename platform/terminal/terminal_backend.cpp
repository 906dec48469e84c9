// The terminal backend: the PC on a real POSIX terminal.
//
// Screen: page 0 is presented through the renderer at each emulated frame
// boundary (1/60 s) and before key waits and exit, in one write per frame.
// Time: the emulated clock runs ahead of the real one only by what the
// program charged; at each frame boundary the backend sleeps until real time
// has caught up (clock_nanosleep, never spinning). A key wait blocks in
// poll() on the input and the signal self-pipe, and answers the real time
// that passed so the emulated clock follows.
// Keys: from the terminal (/dev/tty), else from standard input, through the
// key decoder, a byte at a time and only as far as the key a look takes
// (type-ahead stays for the shell); or from BATKIT_KEYS, which replaces
// the keyboard while the screen is still shown and time still follows real
// time. The waiting service sleeps in poll() until a key or its deadline.
//
// Variables: TERM (terminfo for keys and colours), COLORTERM and
// BATKIT_COLORS (vga|ansi) for the colour depth, BATKIT_KEYCODES=FILE (a
// line per key with its bytes and key word, for debugging key decoding).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/frame_path.h"
#include "platform/host/message_text.h"
#include "platform/host/output_file.h"
#include "platform/terminal/console_locks.h"
#include "platform/automation/key_script.h"
#include "platform/pc/key_words.h"
#include "platform/pc/pc.h"
#include "platform/automation/recording.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/readback.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/pc_frame.h"
#include "platform/terminal/screen_path.h"
#include "platform/terminal/signals.h"
#include "platform/host/child_program.h"
#include "platform/host/fd_write.h"
#include "platform/dos/host_services.h"
#include "platform/pc/mouse.h"
#include "platform/terminal/mouse_report.h"
#include "platform/terminal/tty.h"
#include "platform/terminal/tty_modes.h"

namespace {

constexpr uint64_t kFrameUs = 1000000 / 60;
// The attribute of a fresh screen's blanks (a mode set clears to it): what
// a screen without read-back is guessed to hold.
constexpr uint8_t kGuessedAttribute = 0x07;
// How long the start waits for the terminal to say where its cursor is.
constexpr int kCursorQueryMs = 100;
// Bytes one key look reads at most (a key, or reports passed by before it).
constexpr int kMostBytesPerLook = 256;
// Giving the terminal back with a mouse button held: how long to wait for
// its release, and how long reports sent before the terminal saw reporting
// switched off may take to arrive (only after recent pointer use).
constexpr int kReleaseWaitMs = 1000;
constexpr int kReportsInFlightMs = 30;
constexpr int64_t kRecentPointerNs = 200'000'000;
// Further behind real time than this (the process was stopped, the system
// was busy): start counting afresh instead of racing to catch up.
constexpr int64_t kMaxLagNs = 250'000'000;
// A look for a key this soon after the input was last found empty answers
// "nothing" without asking the kernel: a program that checks the keyboard
// several times a frame costs one poll() a frame, and a key waits at most this.
constexpr int64_t kInputQuietNs = 1'000'000;

BATKIT_FRAME_PATH int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

ColorDepth color_depth() {
    const char* forced = std::getenv("BATKIT_COLORS");
    if (forced && std::strcmp(forced, "vga") == 0) return ColorDepth::kVga;
    if (forced && std::strcmp(forced, "ansi") == 0) return ColorDepth::kAnsi16;
    const char* colorterm = std::getenv("COLORTERM");
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColorDepth::kVga;
    return ColorDepth::kAnsi16;
}

// What the renderer may use of the terminal, from its terminfo entry and
// the environment. Under tmux erased colours do not read back: erase only
// in the plain colours there; tmux has no left and right margins, and
// repeats (REP) only an ASCII character, whatever TERM says.
// Many terminals that call themselves xterm lack those margins although
// the terminfo entry declares them (a scroll there would move the whole
// screen): they are used only inside xterm itself, which says so in
// XTERM_VERSION.
RenderCaps render_caps(const TtyCaps& tty) {
    RenderCaps caps;
    caps.depth = color_depth();
    caps.bright = tty.colors < 0 || tty.colors >= 16 || caps.depth == ColorDepth::kVga;
    caps.blink = tty.blink || tty.colors < 0;
    caps.bce = tty.bce;
    caps.rep = tty.rep;
    caps.ech = tty.ech;
    const char* tmux = std::getenv("TMUX");
    caps.erase_plain_only = tmux && *tmux;
    caps.rep_ascii_only = caps.erase_plain_only;
    caps.scroll = tty.scroll;
    const char* xterm = std::getenv("XTERM_VERSION");
    caps.margins = tty.margins && !caps.erase_plain_only && xterm && *xterm;
    return caps;
}

// Starts the run from what the terminal shows where it can be read back:
// the run's own screen stays where the terminal shows exactly that.
// (Out of line, as screen_painted: their buffers and the renderer's copy
// sit on the stack only while they run, not below every call the start of
// a run makes, where each page a run reaches costs it a fault.)
[[gnu::noinline]] bool screen_read_back(int tty) {
    ReadBack read;
    bool mono = pc_mode() == 7;
    if (tty < 0 || !readback_screen(tty, mono, &read)) return false;
    readback_merge(&read, pc_page0(), mono);
    std::memcpy(pc_page0(), read.cells, sizeof read.cells);
    pc().bda[0x51] = read.cursor_row;
    pc().bda[0x50] = read.cursor_col;
    return true;
}

// The bytes that paint the whole screen as it stands, with the renderer's
// terminal description: the start of a recording, where the screen was
// read back from the terminal (elsewhere it is only a guess, and the
// recording holds just what is sent).
[[gnu::noinline]] std::string screen_painted(Renderer renderer) {
    RenderFrame shown = pc_frame();
    shown.written = RenderFrame::all_written();
    renderer.start(shown, false);
    std::string bytes;
    renderer.render(shown, bytes);
    return bytes;
}

// Is fd the same terminal as the one we draw on?
bool same_terminal(int fd, int tty) {
    struct stat a{}, b{};
    return tty >= 0 && ::isatty(fd) && ::fstat(fd, &a) == 0 && ::fstat(tty, &b) == 0 && a.st_rdev == b.st_rdev;
}

// Where the terminal's modes before the first program are kept while
// programs run on it (tty_modes.h): beside its screen file.
std::string g_modes_path;

void share_modes(termios* saved, const termios& raw) { tty_modes_share(g_modes_path, saved, raw); }

TtyCaps term_caps() {
    const char* term = std::getenv("TERM");
    return tty_caps(term ? term : "");
}

class TerminalBackend final : public Backend {
public:
    explicit TerminalBackend(std::unique_ptr<KeyScript> script)
        : script_(std::move(script)), caps_(term_caps()), renderer_(render_caps(caps_), charset_glyphs()) {
        tty_ = tty_open();
        if (tty_ >= 0) {
            state_path_ = screen_path_default(tty_, &state_path_problem_);
            if (!state_path_.empty()) g_modes_path = state_path_ + ".modes";
        }
        // A quiet run (garnovel) reads no key: it leaves the terminal's
        // modes alone unless it comes to read one (raw_ensure).
        if (tty_ >= 0 && pc_ask_terminal() && !tty_raw(tty_, &saved_, &raw_, share_modes)) {
            ::close(tty_);
            tty_ = -1;
        }
        if (tty_ >= 0) {
            raw_on_ = pc_ask_terminal();
            resize();
        }
        if (!script_) input_ = tty_ >= 0 ? tty_ : STDIN_FILENO;
        stdout_is_tty_ = same_terminal(STDOUT_FILENO, tty_);
        signals_install(tty_, raw_on_ ? &saved_ : nullptr, raw_on_ ? &raw_ : nullptr);
        const char* keycodes = std::getenv("BATKIT_KEYCODES");
        if (keycodes && *keycodes) keycodes_open(keycodes);
    }

    ~TerminalBackend() override {
        std::string ignored;
        if (keycodes_.fd >= 0) output_file_commit(keycodes_, &ignored);
    }

    // The key-code log is a debugging aid: a file that cannot take it is
    // named in a warning at exit and the run goes on without it.
    void keycodes_open(const char* path) {
        OutputRule rule;
        rule.new_mode = 0600;
        std::string problem;
        if (!output_file_append(path, rule, false, &keycodes_, &problem))
            machine_warn("BATKIT_KEYCODES: cannot write " + message_quote(path) + ": " + problem);
    }

    void run_started() override {
        // Where the screen can be read back, that gives the cursor too;
        // elsewhere the terminal is asked where its cursor is.
        // A quiet run (machine_start_quiet) asks the terminal nothing.
        bool ask = pc_ask_terminal();
        bool read_back = ask && screen_read_back(tty_);
        if (ask && !read_back && tty_ >= 0) cursor_from_terminal();
        renderer_.start(pc_frame(), read_back);
        // Without read-back the screen is a guess (blanks, grey on black),
        // and the screen kept between runs carries that guess on wherever no
        // run wrote: that colour stands for the terminal's own.
        if (!read_back) renderer_.show_as_default(kGuessedAttribute);
        if (tty_ >= 0) recording_start(RecordClock::kReal, read_back ? screen_painted(renderer_) : "");
        started_ = true;
        origin_ns_ = monotonic_ns();
        frame_index_ = 0;
    }

    BATKIT_FRAME_PATH void time_passed(uint64_t now_us) override {
        if (!started_) return;
        check_signals();
        uint64_t frame = now_us / kFrameUs;
        if (frame == frame_index_) return;
        frame_index_ = frame;
        present();
        pace(now_us);
    }

    BATKIT_FRAME_PATH void keys_collect(uint64_t now_us) override {
        check_signals();
        if (script_) {
            script_->collect(now_us);
            return;
        }
        input_take_key();
    }

    BATKIT_FRAME_PATH bool keys_exhausted() const override {
        if (script_) return script_->exhausted();
        return input_ended_ && !holding();
    }

    // Standard input at its end is final: the next look that finds no key
    // stops the run. A key script keeps the virtual PC's grace.
    uint64_t exhausted_polling_us() const override { return script_ ? Backend::exhausted_polling_us() : 0; }

    BATKIT_FRAME_PATH std::optional<uint64_t> keys_idle(uint64_t now_us, uint64_t until_us) override {
        if (script_) return std::nullopt;  // scripted keys follow the emulated clock
        raw_ensure();
        decoder();  // made while waiting, not when the key comes
        for (;;) {
            check_signals();
            uint64_t real_us = real_now_us();
            if (pc_key_pending() || (input_ended_ && !holding()))
                return std::clamp(real_us, now_us, until_us);
            if (real_us >= until_us) return until_us;
            int64_t timeout_ms = static_cast<int64_t>((until_us - real_us + 999) / 1000);
            bool escape_pending = holding() && !settled_;
            if (escape_pending)
                timeout_ms = std::min<int64_t>(timeout_ms, std::max<int64_t>(0, kKeyEscapeMs - (monotonic_ns() - last_byte_ns_) / 1'000'000));
            pollfd fds[2] = {{input_ended_ ? -1 : input_, POLLIN, 0}, {signals_wake_fd(), POLLIN, 0}};
            int ready = ::poll(fds, 2, static_cast<int>(std::min<int64_t>(timeout_ms, 1'000'000)));
            if (timeout_ms > 0) frame_path_warm();
            if (ready == 0) input_quiet_ns_ = monotonic_ns();
            if (ready > 0 && (fds[1].revents & POLLIN)) {
                signals_drain();
                check_signals();
                present();
            }
            if (ready > 0 && fds[0].revents != 0) input_seen_ready();
            if ((ready > 0 && fds[0].revents != 0) || escape_pending) input_take_key();
        }
    }

    BATKIT_FRAME_PATH void clock_rebase(uint64_t now_us) override {
        int64_t ahead = origin_ns_ + static_cast<int64_t>(now_us) * 1000 - monotonic_ns();
        if (ahead > 0) origin_ns_ -= ahead;
    }

    std::optional<uint64_t> keys_wait(uint64_t now_us) override {
        check_signals();
        if (script_) return script_->next_due(now_us);
        if (input_ended_ && (!holding() || settled_)) return std::nullopt;
        decoder();  // made while waiting, not when the key comes
        pollfd fds[2] = {{input_, POLLIN, 0}, {signals_wake_fd(), POLLIN, 0}};
        int timeout_ms = -1;
        if (holding() && !settled_) {
            int64_t waited_ms = (monotonic_ns() - last_byte_ns_) / 1'000'000;
            timeout_ms = static_cast<int>(std::max<int64_t>(0, kKeyEscapeMs - waited_ms));
        }
        int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout_ms);
        if (timeout_ms != 0) frame_path_warm();
        if (ready > 0 && fds[0].revents != 0) input_seen_ready();
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            signals_drain();
            check_signals();
            present();
        }
        return std::max<uint64_t>(now_us, real_now_us());
    }

    BATKIT_FRAME_PATH void present() override {
        // An ending's last frame goes out with the bytes that give the
        // terminal back, in the one write finish() makes.
        if (!started_ || tty_ < 0 || pc().finished) return;
        // Half the presents of an animation come between its frames (a
        // wait's start, the clock's frame boundary) and find nothing new;
        // the others copy and look at only the rows the frame changed.
        RenderFrame& frame = frame_;
        if (!pc_frame_refresh(frame, presented_key_, !renderer_.settled())) return;
        child_residue_check(frame);
        out_.clear();
        renderer_.render(frame, out_);
        if (out_.empty()) return;
        fd_write_all(tty_, out_.data(), out_.size());
        recording_write(out_);
        restore_bytes_update(frame);
    }

    // What to send if the terminal must be given back from a signal handler.
    BATKIT_FRAME_PATH void restore_bytes_update(const RenderFrame& frame) {
        restore_.clear();  // kept between frames: a frame allocates nothing for it
        if (renderer_.painted()) renderer_.finish_bytes(frame, restore_);
        if (mouse_on_) restore_ += kMouseReportingOff;
        signals_set_restore_bytes(restore_.data(), restore_.size());
    }

    // The terminal goes raw for a quiet run's first key.
    BATKIT_FRAME_PATH void raw_ensure() {
        if (raw_on_ || tty_ < 0 || script_) return;
        if (!tty_raw(tty_, &saved_, &raw_, share_modes)) return;
        raw_on_ = true;
        signals_set_modes(saved_, raw_);
    }

    // Ctrl+C becomes the byte 0x03 (a key) while the interrupt character
    // is switched off; Ctrl+Z and Ctrl+\\ keep their meaning.
    void ctrl_c_as_key(bool on) override {
        raw_ensure();
        if (!raw_on_) return;
        raw_.c_cc[VINTR] = on ? _POSIX_VDISABLE : saved_.c_cc[VINTR];
        while (::tcsetattr(tty_, TCSANOW, &raw_) != 0 && errno == EINTR) {
        }
        signals_set_raw(raw_);
    }

    void stdout_write(const char* text, std::size_t length) override {
        bool bells = std::all_of(text, text + length, [](char c) { return c == '\a'; });
        if (bells) {
            bell_ring(text, length);
            return;
        }
        if (!stdout_is_tty_) {
            std::string problem;
            if (!output_fd_put(STDOUT_FILENO, text, length, &problem) && !bells) stdout_write_failed(problem);
            return;
        }
        // Standard output is the screen we draw: text goes onto the PC
        // screen as DOS would show it.
        console_write(text, length);
    }

    void console_copy(const char* text, std::size_t length) override {
        if (tty_ < 0) fd_write_all(STDERR_FILENO, text, length);
    }

    void finish(bool from_signal) override {
        if (tty_ < 0 || from_signal) return;  // signal paths restore in signals.cpp
        if (started_) {
            RenderFrame frame = pc_frame();
            child_residue_check(frame);
            out_.clear();
            renderer_.render(frame, out_);
            if (renderer_.painted()) renderer_.finish(frame, out_);
            mouse_reporting_off();
        }
        signals_set_restore_bytes("", 0);
        if (raw_on_) tty_restore(tty_, saved_);
        raw_on_ = false;
        recording_finish();
    }

    void mouse_reporting() override {
        if (tty_ < 0 || script_ || mouse_on_) return;
        raw_ensure();
        mouse_on_ = true;
        fd_write_all(tty_, kMouseReportingOn, sizeof kMouseReportingOn - 1);
        if (started_) restore_bytes_update(pc_frame());
    }

    bool child_run(const std::string&, const std::vector<std::string>& argv) override {
        if (tty_ < 0) return child_spawn_wait(argv);
        terminal_hand_over();
        bool started = child_spawn_wait(argv);
        terminal_take_back();
        return started;
    }

    std::string no_keys_reason() const override {
        if (script_) return "the key script (BATKIT_KEYS) has run out";
        if (tty_ >= 0) return "the terminal has closed";
        return "standard input has ended (no terminal and no key script, BATKIT_KEYS)";
    }

    std::string default_screen_path() const override {
        if (tty_ < 0) return "";
        if (state_path_.empty() && !state_path_problem_.empty())
            machine_warn("not keeping the screen between runs: " + state_path_problem_);
        return state_path_;
    }

    uint8_t default_mode() const override {
        if (tty_ < 0) return 3;
        int colors = caps_.colors;
        return colors >= 0 && colors < 8 ? 7 : 3;
    }

    uint8_t lock_state() const override { return console_lock_state(tty_); }

private:
    // The child gets the terminal as a shell leaves it: cooked mode, the
    // cursor shown in its usual shape where the PC cursor stands, no mouse
    // reports.
    void terminal_hand_over() {
        RenderFrame frame = pc_frame();
        out_.clear();
        renderer_.render(frame, out_);
        renderer_.finish(frame, out_);
        mouse_reporting_off();
        signals_set_restore_bytes("", 0);
        if (raw_on_) tty_restore(tty_, saved_);
    }

    // The terminal comes back showing what the child left. Console text
    // goes on where the child's output ended, and that output stays until
    // the program changes most of the screen (the menu coming back); then
    // the screen is repainted in full.
    void terminal_take_back() {
        if (raw_on_) tty_restore(tty_, raw_);
        if (mouse_on_) fd_write_all(tty_, kMouseReportingOn, sizeof kMouseReportingOn - 1);
        int rows = 25, cols = 80;
        tty_size(tty_, &rows, &cols);
        renderer_.resize(rows, cols);
        cursor_ask(kCursorQueryMs);
        RenderFrame frame = pc_frame();
        renderer_.start(frame);
        std::memcpy(residue_cells_, frame.cells, sizeof residue_cells_);
        child_residue_ = true;
    }

    // After a child: repaint in full once most of the screen has changed.
    BATKIT_FRAME_PATH void child_residue_check(const RenderFrame& frame) {
        if (!child_residue_) return;
        int changed = 0;
        for (std::size_t i = 0; i < sizeof residue_cells_; i += 2)
            changed += frame.cells[i] != residue_cells_[i] || frame.cells[i + 1] != residue_cells_[i + 1];
        if (changed < kScreenRows * kScreenCols / 4) return;
        child_residue_ = false;
        renderer_.invalidate();
    }

    // Bells go to standard output (the terminal, or silenced with it by a
    // redirection), unless standard output carries the program's answer:
    // then they ring the terminal, and with no terminal nothing.
    void bell_ring(const char* bells, std::size_t length) {
        bool answer_on_stdout = pc_answers_on_stdout() && !stdout_is_tty_ && environment_hands_out_to_stdout();
        if (!answer_on_stdout) fd_write_all(stdout_is_tty_ ? tty_ : STDOUT_FILENO, bells, length);
        else if (tty_ >= 0) fd_write_all(tty_, bells, length);
    }

    // Sends out_ (the last frame) and switches mouse reporting off, taking
    // the reports that must not outlive it.
    void mouse_reporting_off() {
        fd_write_all(tty_, out_.data(), out_.size());
        recording_write(out_);
        if (!mouse_on_) return;
        mouse_release_wait();
        fd_write_all(tty_, kMouseReportingOff, sizeof kMouseReportingOff - 1);
        recording_write(kMouseReportingOff);
        mouse_reports_in_flight_take();
    }

    // A click's release must reach neither the shell nor the next program:
    // with a button held, every report up to its release is taken here
    // (waiting at most kReleaseWaitMs; keys typed meanwhile go with them).
    void mouse_release_wait() {
        if (!mouse_on_ || !decoder_ || input_ != tty_) return;
        int64_t deadline = monotonic_ns() + int64_t{kReleaseWaitMs} * 1'000'000;
        while (mouse_buttons_ != 0 && !input_ended_) {
            int64_t left_ms = (deadline - monotonic_ns()) / 1'000'000;
            if (left_ms <= 0 || !mouse_reports_take(static_cast<int>(left_ms))) break;
        }
    }

    // Once reporting is off: the reports the terminal sent before it saw
    // that, where the pointer was in use just now.
    void mouse_reports_in_flight_take() {
        if (!mouse_on_ || !decoder_ || input_ != tty_) return;
        if (monotonic_ns() - last_report_ns_ > kRecentPointerNs) return;
        for (int round = 0; round < 16 && mouse_reports_take(kReportsInFlightMs); ++round) {
        }
    }

    // Reads what arrives within timeout_ms and takes the mouse reports in
    // it; false when nothing came.
    bool mouse_reports_take(int timeout_ms) {
        pollfd fd{input_, POLLIN, 0};
        if (::poll(&fd, 1, timeout_ms) <= 0) return false;
        char bytes[256];
        ssize_t n = ::read(input_, bytes, sizeof bytes);
        if (n <= 0) return n < 0 && errno == EINTR;
        decoder_->feed(std::string_view(bytes, static_cast<std::size_t>(n)));
        for (;;) {
            DecodedKey key = decoder_->next();
            if (key.kind == DecodedKey::kNone || key.kind == DecodedKey::kNeedMore) return true;
            if (key.kind == DecodedKey::kIgnored) mouse_feed(key.bytes);
        }
    }

    void mouse_feed(const std::string& bytes) {
        last_report_ns_ = monotonic_ns();
        if (auto report = mouse_report_decode(bytes, mouse_buttons_)) {
            mouse_buttons_ = report->buttons;
            mouse_driver_report(report->x, report->y, report->buttons);
        }
    }

    // Ends the run on SIGINT/SIGTERM/SIGHUP; takes a repaint request.
    BATKIT_FRAME_PATH void check_signals() {
        if (int sig = signals_quit_pending(); sig != 0) machine_end_by_signal(sig);
        if (signals_take_repaint()) {
            resize();
            // Back from a stop: the terminal was given back without mouse reports.
            if (mouse_on_) fd_write_all(tty_, kMouseReportingOn, sizeof kMouseReportingOn - 1);
        }
    }

    void resize() {
        int rows = 25, cols = 80;
        tty_size(tty_, &rows, &cols);
        renderer_.resize(rows, cols);
        renderer_.invalidate();
    }

    // The PC cursor starts where the terminal's is, so what the program
    // writes at the cursor, and the prompt after it, follow the shell's
    // output. Keys typed while the answer is awaited are kept.
    // A terminal that did not answer is not asked again in its session
    // (a mark beside its screen file), so the wait is paid once.
    void cursor_from_terminal() {
        std::string quiet = state_path_.empty() ? "" : state_path_ + ".quiet";
        if (!quiet.empty() && ::access(quiet.c_str(), F_OK) == 0) return;
        bool answered = cursor_ask(kCursorQueryMs);
        if (!answered && !quiet.empty()) {
            int fd = ::open(quiet.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
    }

    // Asks where the terminal's cursor is, waiting at most timeout_ms, and
    // puts the PC cursor there. Keys typed meanwhile are kept for the key
    // decoder; a late answer is later passed by rather than taken as keys.
    bool cursor_ask(int timeout_ms) {
        raw_ensure();  // the answer comes as input: it must not wait for a line's end
        int row = 0, col = 0;
        std::string typed;
        bool answered = tty_query_cursor(tty_, &row, &col, timeout_ms, &typed);
        if (!script_ && !typed.empty()) {
            decoder().feed(typed);
            last_byte_ns_ = monotonic_ns();
            settled_ = false;
        }
        report_late_ = !answered;
        if (!answered) return false;
        pc().bda[0x51] = static_cast<uint8_t>(std::clamp(row, 0, kScreenRows - 1));
        pc().bda[0x50] = static_cast<uint8_t>(std::clamp(col, 0, kScreenCols - 1));
        return true;
    }

    // Sleeps until real time reaches the emulated time now_us.
    BATKIT_FRAME_PATH void pace(uint64_t now_us) {
        int64_t target = origin_ns_ + static_cast<int64_t>(now_us) * 1000;
        int64_t real = monotonic_ns();
        if (real - target > kMaxLagNs) {
            origin_ns_ = real - static_cast<int64_t>(now_us) * 1000;
            return;
        }
        if (real >= target) return;
        timespec until{static_cast<time_t>(target / 1'000'000'000), static_cast<long>(target % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) check_signals();
    }

    BATKIT_FRAME_PATH uint64_t real_now_us() const {
        return static_cast<uint64_t>(std::max<int64_t>(0, (monotonic_ns() - origin_ns_) / 1000));
    }

    // A key look on the keyboard: while the BIOS buffer is empty, reads the
    // input a byte at a time until one key is complete. Bytes after that
    // key stay unread, so what the user typed ahead is still there for the
    // shell when the program ends.
    BATKIT_FRAME_PATH void input_take_key() {
        if (pc_key_pending()) return;
        for (int bytes = 0; bytes < kMostBytesPerLook; ++bytes) {
            if (input_decode_one()) return;
            if (!input_read_byte()) break;
        }
        input_decode_one();
    }

    // The key decoder, made when the run first waits for a key or reads a
    // byte, from the key strings of the terminfo entry read at the start: a
    // run that reads no key never gathers them.
    BATKIT_FRAME_PATH KeyDecoder& decoder() {
        if (!decoder_) decoder_ = std::make_unique<KeyDecoder>(tty_key_strings(caps_));
        return *decoder_;
    }

    bool holding() const { return decoder_ && decoder_->holding(); }

    // A wait found bytes to read: the next look reads them, however soon
    // after the input was last found empty (else the run would spin in
    // its wait until that mark is a millisecond old).
    void input_seen_ready() { input_quiet_ns_ = INT64_MIN / 2; }

    // Reads one byte if one has arrived, without blocking. A line feed
    // from a pipe or file is Enter (a terminal sends CR for Enter).
    BATKIT_FRAME_PATH bool input_read_byte() {
        if (input_ended_) return false;
        raw_ensure();
        int64_t now = monotonic_ns();
        if (now - input_quiet_ns_ < kInputQuietNs) return false;
        pollfd fd{input_, POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) {
            input_quiet_ns_ = now;
            return false;
        }
        char byte = 0;
        ssize_t n = ::read(input_, &byte, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
        if (n <= 0) {
            input_ended_ = true;
            return false;
        }
        if (byte == '\n' && input_ != tty_) byte = '\r';
        decoder().feed(std::string_view(&byte, 1));
        last_byte_ns_ = monotonic_ns();
        settled_ = false;
        return true;
    }

    // Decodes held bytes until one key goes into the BIOS buffer (true);
    // bytes that make no PC key are passed by. A lone Esc counts once the
    // escape time has passed without more bytes.
    BATKIT_FRAME_PATH bool input_decode_one() {
        if (!decoder_) return false;  // nothing read yet
        for (;;) {
            DecodedKey key = decoder_->next();
            if (key.kind == DecodedKey::kNeedMore &&
                (input_ended_ || monotonic_ns() - last_byte_ns_ >= kKeyEscapeMs * 1'000'000LL))
                key = decoder_->settle(), settled_ = true;
            if (key.kind == DecodedKey::kNone || key.kind == DecodedKey::kNeedMore) return false;
            int row = 0, col = 0;
            if (report_late_ && tty_cursor_report_at_end(key.bytes, &row, &col) == key.bytes.size()) {
                report_late_ = false;  // the answer to the start's query, come too late: not a key
                continue;
            }
            keycode_log(key);
            if (key.kind == DecodedKey::kKey && pc_key_push(key.word)) return true;
            if (key.kind != DecodedKey::kKey && mouse_on_) mouse_feed(key.bytes);
        }
    }

    void keycode_log(const DecodedKey& key) {
        if (keycodes_.fd < 0) return;
        std::string line;
        char hex[8];
        for (unsigned char b : key.bytes) {
            std::snprintf(hex, sizeof hex, "%02x ", b);
            line += hex;
        }
        if (key.kind == DecodedKey::kKey) {
            std::snprintf(hex, sizeof hex, "0x%04X", key.word);
            line += std::string("-> ") + hex + " " + key_word_describe(key.word) + "\n";
        } else {
            line += "-> (no PC key)\n";
        }
        std::string problem;
        if (output_file_put(keycodes_, line.data(), line.size(), &problem)) return;
        machine_warn("BATKIT_KEYCODES: cannot write " + message_quote(keycodes_.path) + ": " + problem);
        output_file_commit(keycodes_, &problem);
    }

    std::unique_ptr<KeyScript> script_;
    std::unique_ptr<KeyDecoder> decoder_;
    TtyCaps caps_;  // before the renderer, which is made from it
    Renderer renderer_;
    std::string out_;
    std::string restore_;  // what a signal handler sends to give the terminal back
    RenderFrame frame_;         // the frame present() shows, kept from one to the next
    PcFrameKey presented_key_;  // what it was made from
    std::string state_path_;  // the terminal's screen file in the state directory ("" for none)
    std::string state_path_problem_;  // why there is none, when there is a reason
    int tty_ = -1, input_ = -1;
    OutputFile keycodes_;
    termios saved_{}, raw_{};
    bool raw_on_ = false, stdout_is_tty_ = false, started_ = false, input_ended_ = false;
    bool report_late_ = false;  // the cursor query went unanswered: its answer may still come
    bool mouse_on_ = false;  // xterm mouse reporting switched on
    uint16_t mouse_buttons_ = 0;  // buttons held as the reports tell
    bool child_residue_ = false;  // the terminal still shows what a child left
    uint8_t residue_cells_[kPageBytes] = {};
    bool settled_ = false;  // held bytes were settled: no escape timeout to wait for until new bytes
    int64_t origin_ns_ = 0, last_byte_ns_ = 0;
    int64_t last_report_ns_ = INT64_MIN / 2;  // when the last pointer report came
    int64_t input_quiet_ns_ = INT64_MIN / 2;  // when the input was last found empty
    uint64_t frame_index_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(std::unique_ptr<KeyScript> script) {
    return std::make_unique<TerminalBackend>(std::move(script));
}
