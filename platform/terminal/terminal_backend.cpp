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
// key decoder; or from BATKIT_KEYS, which replaces the keyboard while the
// screen is still shown and time still follows real time.
//
// Variables: TERM (terminfo for keys and colours), COLORTERM and
// BATKIT_COLORS (vga|ansi) for the colour depth, BATKIT_KEYCODES=FILE (a
// line per key with its bytes and key word, for debugging key decoding).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../backend.h"
#include "../key_script.h"
#include "../key_words.h"
#include "../pc.h"
#include "../recording.h"
#include "key_decoder.h"
#include "renderer.h"
#include "screen_path.h"
#include "signals.h"
#include "../fd_write.h"
#include "../host_services.h"
#include "tty.h"

namespace {

constexpr uint64_t kFrameUs = 1000000 / 60;
// Further behind real time than this (the process was stopped, the system
// was busy): start counting afresh instead of racing to catch up.
constexpr int64_t kMaxLagNs = 250'000'000;

int64_t monotonic_ns() {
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

RenderFrame frame_of_pc() {
    RenderFrame frame;
    const auto& bda = pc().bda;
    std::memcpy(frame.cells, pc_page0(), sizeof frame.cells);
    frame.cursor_row = bda[0x51];
    frame.cursor_col = bda[0x50];
    frame.cursor_start = bda[0x61];
    frame.cursor_end = bda[0x60];
    frame.blink = pc().blink;
    frame.mono = pc_mode() == 7;
    return frame;
}

bool key_buffer_has_room() {
    const PcState& s = pc();
    return (s.key_tail + 1) % s.keys.size() != s.key_head;
}

// Is fd the same terminal as the one we draw on?
bool same_terminal(int fd, int tty) {
    struct stat a{}, b{};
    return tty >= 0 && ::isatty(fd) && ::fstat(fd, &a) == 0 && ::fstat(tty, &b) == 0 && a.st_rdev == b.st_rdev;
}

class TerminalBackend final : public Backend {
public:
    explicit TerminalBackend(std::unique_ptr<KeyScript> script)
        : script_(std::move(script)), renderer_(color_depth()) {
        const char* term = std::getenv("TERM");
        term_ = term ? term : "";
        tty_ = tty_open();
        if (tty_ >= 0 && !tty_raw(tty_, &saved_, &raw_)) {
            ::close(tty_);
            tty_ = -1;
        }
        if (tty_ >= 0) {
            raw_on_ = true;
            resize();
        }
        if (!script_) {
            input_ = tty_ >= 0 ? tty_ : STDIN_FILENO;
            decoder_ = std::make_unique<KeyDecoder>(term_.c_str());
        }
        stdout_is_tty_ = same_terminal(STDOUT_FILENO, tty_);
        signals_install(tty_, raw_on_ ? &saved_ : nullptr, raw_on_ ? &raw_ : nullptr);
        const char* keycodes = std::getenv("BATKIT_KEYCODES");
        if (keycodes && *keycodes) keycodes_ = ::open(keycodes, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }

    ~TerminalBackend() override {
        if (keycodes_ >= 0) ::close(keycodes_);
    }

    void run_started() override {
        renderer_.start(frame_of_pc());
        if (tty_ >= 0) recording_start(RecordClock::kReal);
        started_ = true;
        origin_ns_ = monotonic_ns();
        frame_index_ = 0;
    }

    void time_passed(uint64_t now_us) override {
        if (!started_) return;
        check_signals();
        uint64_t frame = now_us / kFrameUs;
        if (frame == frame_index_) return;
        frame_index_ = frame;
        present();
        pace(now_us);
    }

    void keys_collect(uint64_t now_us) override {
        check_signals();
        if (script_) {
            script_->collect(now_us);
            return;
        }
        input_read();
        input_decode();
    }

    std::optional<uint64_t> keys_wait(uint64_t now_us) override {
        check_signals();
        if (script_) return script_->next_due(now_us);
        if (input_ended_ && (!decoder_->holding() || settled_)) return std::nullopt;
        pollfd fds[2] = {{input_, POLLIN, 0}, {signals_wake_fd(), POLLIN, 0}};
        int timeout_ms = -1;
        if (decoder_->holding() && !settled_) {
            int64_t waited_ms = (monotonic_ns() - last_byte_ns_) / 1'000'000;
            timeout_ms = static_cast<int>(std::max<int64_t>(0, kKeyEscapeMs - waited_ms));
        }
        int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout_ms);
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            signals_drain();
            check_signals();
            present();
        }
        int64_t real_us = (monotonic_ns() - origin_ns_) / 1000;
        return std::max<uint64_t>(now_us, static_cast<uint64_t>(std::max<int64_t>(real_us, 0)));
    }

    void present() override {
        if (!started_ || tty_ < 0) return;
        RenderFrame frame = frame_of_pc();
        out_.clear();
        renderer_.render(frame, out_);
        if (out_.empty()) return;
        fd_write_all(tty_, out_.data(), out_.size());
        recording_write(out_);
        // What to send if the terminal must be given back from a signal handler.
        std::string restore;
        Renderer copy = renderer_;
        copy.finish(frame, restore);
        signals_set_restore_bytes(restore.data(), restore.size());
    }

    void stdout_write(const char* text, std::size_t length) override {
        bool bells = std::all_of(text, text + length, [](char c) { return c == '\a'; });
        if (bells && !stdout_is_tty_ && environment_hands_out_to_stdout()) {
            // Standard output carries the answer: bells go to the terminal.
            if (tty_ >= 0) fd_write_all(tty_, text, length);
            return;
        }
        if (!stdout_is_tty_) {
            fd_write_all(STDOUT_FILENO, text, length);
            return;
        }
        // Standard output is the screen we draw: a bell rings it, other
        // text goes onto the PC screen as DOS would show it.
        if (bells) fd_write_all(tty_, text, length);
        else console_write(text, length);
    }

    void console_copy(const char* text, std::size_t length) override {
        if (tty_ < 0) fd_write_all(STDERR_FILENO, text, length);
    }

    void finish(bool from_signal) override {
        if (tty_ < 0 || from_signal) return;  // signal paths restore in signals.cpp
        if (started_) {
            RenderFrame frame = frame_of_pc();
            out_.clear();
            renderer_.render(frame, out_);
            if (renderer_.painted()) renderer_.finish(frame, out_);
            fd_write_all(tty_, out_.data(), out_.size());
            recording_write(out_);
        }
        signals_set_restore_bytes("", 0);
        if (raw_on_) tty_restore(tty_, saved_);
        raw_on_ = false;
        recording_finish();
    }

    std::string no_keys_reason() const override {
        if (script_) return "the key script (BATKIT_KEYS) has run out";
        if (tty_ >= 0) return "the terminal has closed";
        return "standard input has ended (no terminal and no key script, BATKIT_KEYS)";
    }

    std::string default_screen_path() const override {
        if (tty_ < 0) return "";
        std::string problem;
        std::string path = screen_path_default(tty_, &problem);
        if (path.empty() && !problem.empty())
            std::fprintf(stderr, "%s: not keeping the screen between runs: %s\n", pc().program_name.c_str(),
                         problem.c_str());
        return path;
    }

    uint8_t default_mode() const override {
        if (tty_ < 0) return 3;
        int colors = tty_colors(term_.c_str());
        return colors >= 0 && colors < 8 ? 7 : 3;
    }

private:
    // Ends the run on SIGINT/SIGTERM/SIGHUP; takes a repaint request.
    void check_signals() {
        if (int sig = signals_quit_pending(); sig != 0 && !pc().finished) machine_exit(128 + sig);
        if (signals_take_repaint()) resize();
    }

    void resize() {
        int rows = 25, cols = 80;
        tty_size(tty_, &rows, &cols);
        renderer_.resize(rows, cols);
        renderer_.invalidate();
    }

    // Sleeps until real time reaches the emulated time now_us.
    void pace(uint64_t now_us) {
        int64_t target = origin_ns_ + static_cast<int64_t>(now_us) * 1000;
        int64_t real = monotonic_ns();
        if (real - target > kMaxLagNs) {
            origin_ns_ = real - static_cast<int64_t>(now_us) * 1000;
            return;
        }
        timespec until{static_cast<time_t>(target / 1'000'000'000), static_cast<long>(target % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) check_signals();
    }

    // Reads what has arrived, without blocking.
    void input_read() {
        if (input_ended_) return;
        char buffer[4096];
        for (int reads = 0; reads < 4; ++reads) {
            pollfd fd{input_, POLLIN, 0};
            if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) return;
            ssize_t n = ::read(input_, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
            if (n <= 0) {
                input_ended_ = true;
                return;
            }
            decoder_->feed(std::string_view(buffer, static_cast<std::size_t>(n)));
            last_byte_ns_ = monotonic_ns();
            settled_ = false;
        }
    }

    // Decodes held bytes into the BIOS buffer while it has room; a lone Esc
    // counts once the escape time has passed without more bytes.
    void input_decode() {
        while (key_buffer_has_room()) {
            DecodedKey key = decoder_->next();
            if (key.kind == DecodedKey::kNeedMore &&
                (input_ended_ || monotonic_ns() - last_byte_ns_ >= kKeyEscapeMs * 1'000'000LL))
                key = decoder_->settle(), settled_ = true;
            if (key.kind == DecodedKey::kNone || key.kind == DecodedKey::kNeedMore) return;
            keycode_log(key);
            if (key.kind == DecodedKey::kKey) pc_key_push(key.word);
        }
    }

    void keycode_log(const DecodedKey& key) {
        if (keycodes_ < 0) return;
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
        fd_write_all(keycodes_, line.data(), line.size());
    }

    std::unique_ptr<KeyScript> script_;
    std::unique_ptr<KeyDecoder> decoder_;
    Renderer renderer_;
    std::string term_;
    std::string out_;
    int tty_ = -1, input_ = -1, keycodes_ = -1;
    termios saved_{}, raw_{};
    bool raw_on_ = false, stdout_is_tty_ = false, started_ = false, input_ended_ = false;
    bool settled_ = false;  // held bytes were settled: no escape timeout to wait for until new bytes
    int64_t origin_ns_ = 0, last_byte_ns_ = 0;
    uint64_t frame_index_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(std::unique_ptr<KeyScript> script) {
    return std::make_unique<TerminalBackend>(std::move(script));
}
