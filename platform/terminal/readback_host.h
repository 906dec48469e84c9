// The console host's read-back interface (batkit run, batkit shell): the
// host keeps its pseudo-terminal's screen as PC video memory and serves it
// on a Unix stream socket whose path it puts in BATKIT_HOST.
//
// A client connects, sends one request line, and reads one answer; the
// host closes the connection after it. Before answering, the host reads
// everything waiting on its pseudo-terminal, so the answer holds every byte
// written to the terminal before the request.
//
//   request  "screen\n"
//   answer   "BKH1", the 4000 bytes of page 0 (character, attribute pairs),
//            cursor row, cursor column, cursor start line (0x20 set: hidden),
//            cursor end line, blink mode (1 blinking, 0 bright backgrounds),
//            then the device number of the host's terminal, 8 bytes, most
//            significant first (a client on another terminal ignores it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/readback.h"

inline constexpr const char* kHostVariable = "BATKIT_HOST";
inline constexpr std::size_t kHostAnswerBytes = 4 + 4000 + 5 + 8;

struct HostScreen {
    uint8_t cells[4000];
    uint8_t cursor_row = 0, cursor_col = 0;
    uint8_t cursor_start = 6, cursor_end = 7;
    bool blink = true;
    uint64_t tty_device = 0;
};

enum class HostRequest { kScreen, kIncomplete, kInvalid };

// What the bytes received so far ask for: a whole line naming a request, a
// line still coming, or something that is not a request.
HostRequest readback_host_request_parse(std::string_view bytes);

std::string readback_host_answer_encode(const HostScreen& screen);

// False when the bytes are not a whole answer or a field is out of range.
bool readback_host_answer_parse(const uint8_t* data, std::size_t size, HostScreen* out);

// Asks the host named by path for its screen, waiting at most timeout_ms.
bool readback_host_ask(const char* path, HostScreen* out, int timeout_ms);

// The read-back source: the host named by BATKIT_HOST, when tty is the
// host's own terminal.
bool readback_host_read(int tty, bool mono, ReadBack* out);
