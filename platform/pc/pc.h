// The emulated PC of one run: the state behind machine.h, shared by both
// backends. Functions here are for the platform only.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_path.h"
#include "platform/machine.h"

// False for a quiet run (machine_start_quiet): the backend asks the
// terminal nothing at start. Kept outside PcState, which a run resets.
bool& pc_ask_terminal();

// True for a program that hands its answers to standard output when no
// hand-off file is named (velk, garnovel): its bells never go there.
bool& pc_answers_on_stdout();

// Sets `cells` cells from memory on to ch on attr.
void fill_cells(uint8_t* memory, std::size_t cells, uint8_t ch, uint8_t attr);

// 64 KB of video memory, all zero at first. It is mapped as fresh pages,
// so a page no program touches costs nothing. A mode set blanks the first
// 4 KB page at once and the rest of the cells when a look past that page
// first needs them: a run that only draws page 0 touches no other page.
class VideoSegment {
public:
    static constexpr std::size_t kFirstPageBytes = 0x1000;

    VideoSegment();
    ~VideoSegment();
    VideoSegment(VideoSegment&& other) noexcept
        : bytes_(std::exchange(other.bytes_, nullptr)), pending_(std::exchange(other.pending_, Pending{})) {}
    VideoSegment& operator=(VideoSegment&& other) noexcept {
        std::swap(bytes_, other.bytes_);
        std::swap(pending_, other.pending_);
        return *this;
    }
    // The whole segment, every cell as the last blanking left it.
    uint8_t* data() {
        if (pending_.cells) lay_pending();
        return bytes_;
    }
    // The segment with its bytes below `end` ready; those past the first
    // page may still wait for their blanks.
    uint8_t* data_below(std::size_t end) { return end <= kFirstPageBytes ? bytes_ : data(); }
    // Sets the first `cells` cells to ch on attr: the first page now, the
    // rest when first asked for.
    void blank(std::size_t cells, uint8_t ch, uint8_t attr);

private:
    struct Pending {
        std::size_t cells = 0;  // cells past the first page still to blank
        uint8_t ch = 0, attr = 0;
    };
    void lay_pending();

    uint8_t* bytes_;
    Pending pending_;
};

struct PcState {
    VideoSegment color_memory;  // segment 0xB800
    VideoSegment mono_memory;   // segment 0xB000
    std::array<uint8_t, 256> bda{};                     // 0040:0000
    bool blink = true;
    std::array<uint8_t, kPageBytes / 2> written{};  // cells of page 0 written this run
    // Rows of page 0 changed (cells, marks, or all of them by the mode or
    // blink) since the terminal last made a frame of it: bit r for row r.
    // The terminal takes them and clears them; nothing else reads them.
    uint32_t changed_rows = 0;
    uint8_t display_combination = 8;  // VGA with colour display

    // BIOS keyboard buffer: 16 slots of which 15 hold keys, as on the PC.
    std::array<uint16_t, 16> keys{};
    unsigned key_head = 0, key_tail = 0;

    uint64_t now_us = 0;       // emulated time since start
    int64_t start_time_s = 0;  // local time of day at start, seconds since the epoch (as local)
    uint32_t start_hundredths = 0;

    std::string program_name = "batkit";
    std::string console_text;   // everything written to the console this run
    std::string stdout_text;    // everything written to DOS handle 1
    std::vector<uint64_t> bells_us;  // when each bell rang (emulated time)
    int exit_status = 0;
    bool finished = false;
    bool virtual_machine = false;          // the virtual backend runs this PC

    std::unique_ptr<Backend> backend;
};

// The PC of this process: made at first use, kept until the process ends.
// Inline, as every BIOS call and every cell stored asks for it.
namespace pc_detail {
extern PcState* instance;
PcState& make();
}  // namespace pc_detail
BATKIT_FRAME_PATH inline PcState& pc() { return pc_detail::instance ? *pc_detail::instance : pc_detail::make(); }

// Fresh power-on state in a mode (3 or 7) with a blank screen; tests call it too.
void pc_reset(uint8_t mode);

// Page 0 of the segment the current mode shows.
uint8_t* pc_page0();
uint8_t pc_mode();

bool pc_key_push(uint16_t word);   // false when the buffer is full
bool pc_key_pending();
uint16_t pc_key_pop();

// Advances the emulated clock and tells the backend.
void pc_advance_us(uint64_t us);

// Keeps the tick count at 0040:006C in step with the clock (every advance
// of the clock does it, so the field is live as on a PC).
void pc_update_ticks();

// A quit signal (SIGINT, SIGTERM, SIGHUP) arrived: ends the run as its
// own ending leaves the screen (SIGINT: the ending registered with
// machine_on_interrupt), then the process dies of the signal itself.
// Does nothing while such an ending is already under way.
void machine_end_by_signal(int sig);

// Text the run wrote to the real standard output was lost (a full disk, a
// closed descriptor): the first reason is kept, and the run ends with
// kOutputFailedStatus saying it. Bells that were lost do not count.
void stdout_write_failed(const std::string& problem);
const std::string& stdout_write_problem();

// An output the user asked for (the hand-off, the report, the sound file)
// was lost: the text is shown like a warning, and the run ends with
// kOutputFailedStatus instead of its own status.
void machine_output_lost(const std::string& text);

// A warning for the user's standard error, written once the terminal is
// restored at exit, where it stays readable (drawing would paint over it).
void machine_warn(const std::string& text);

// Reads "YYYY-MM-DDTHH:MM:SS" (a date that exists, 1980-2099) as seconds
// since the epoch with local time read as UTC; false for anything else.
bool pc_clock_parse(const std::string& text, int64_t* seconds);
