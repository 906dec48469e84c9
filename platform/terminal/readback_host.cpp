// The console host's read-back interface: request and answer formats and
// the client side. The layout of both is in readback_host.h.
#include "platform/terminal/readback_host.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/host/fd_write.h"
#include "platform/terminal/tty.h"

namespace {

constexpr char kMagic[4] = {'B', 'K', 'H', '1'};
constexpr std::string_view kScreenRequest = "screen\n";
constexpr std::size_t kLongestRequest = 64;

// The steady clock keeps a change of the system time from stretching or cutting short a deadline.
int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Reads until want bytes came, the peer closed, or the deadline passed.
std::string read_answer(int fd, std::size_t want, int64_t deadline_ms) {
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < want) {
        // Worked out afresh on each pass, so interrupted calls and partial reads all draw on the
        // same deadline instead of restarting the wait.
        int left = static_cast<int>(deadline_ms - now_ms());
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of stream or an error ends the loop with what has come so far; the caller's parse
        // tells a short answer by its size.
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// The terminal's own device number: tty is often /dev/tty, whose device
// is that name's, not the terminal's behind it.
}  // namespace

HostRequest readback_host_request_parse(std::string_view bytes) {
    std::size_t eol = bytes.find('\n');
    // With no newline yet, a prefix of the request such as "scr", or nothing at all, may still
    // become one, while "sx" is refused at once.
    if (eol == std::string_view::npos)
        return bytes.size() < kLongestRequest && kScreenRequest.starts_with(bytes) ? HostRequest::kIncomplete
                                                                                   : HostRequest::kInvalid;
    // The newline must also be the last byte: "screen\nx" has eol 6 but size 8, so it is invalid.
    return bytes.substr(0, eol + 1) == kScreenRequest && eol + 1 == bytes.size() ? HostRequest::kScreen
                                                                                 : HostRequest::kInvalid;
}

std::string readback_host_answer_encode(const HostScreen& screen) {
    // The magic has no terminating zero, so its length is passed along.
    std::string bytes(kMagic, sizeof kMagic);
    bytes.append(reinterpret_cast<const char*>(screen.cells), sizeof screen.cells);
    // The order here must match tail[0] to tail[4] in readback_host_answer_parse.
    for (uint8_t b : {screen.cursor_row, screen.cursor_col, screen.cursor_start, screen.cursor_end,
                      static_cast<uint8_t>(screen.blink ? 1 : 0)})
        bytes += static_cast<char>(b);
    // A device number of 0x8801 goes out as six zero bytes, then 0x88 and 0x01.
    for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>(screen.tty_device >> shift & 0xFF);
    return bytes;
}

bool readback_host_answer_parse(const uint8_t* data, std::size_t size, HostScreen* out) {
    // The exact size is checked first, since everything below reads at fixed offsets.
    if (size != kHostAnswerBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
    const uint8_t* tail = data + 4 + 4000;
    // Checked before anything is copied, so a refused answer leaves out as it was.
    if (tail[0] >= 25 || tail[1] >= 80 || tail[4] > 1) return false;
    std::memcpy(out->cells, data + 4, 4000);
    out->cursor_row = tail[0], out->cursor_col = tail[1];
    out->cursor_start = tail[2], out->cursor_end = tail[3];
    out->blink = tail[4] == 1;
    out->tty_device = 0;
    for (int i = 0; i < 8; ++i) out->tty_device = out->tty_device << 8 | tail[5 + i];
    return true;
}

bool readback_host_ask(const char* path, HostScreen* out, int timeout_ms) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because strcpy also writes the terminating zero.
    if (!path || !*path || std::strlen(path) >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
              fd_write_all(fd, kScreenRequest.data(), kScreenRequest.size());
    if (ok) {
        // Asks for one byte more than an answer holds, so that an overlong one fails the size
        // check; a proper one ends when the host closes the connection.
        std::string answer = read_answer(fd, kHostAnswerBytes + 1, now_ms() + timeout_ms);
        ok = readback_host_answer_parse(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), out);
    }
    ::close(fd);
    return ok;
}

bool readback_host_read(int tty, bool, ReadBack* out) {
    const char* path = std::getenv(kHostVariable);
    if (!path || !*path || tty < 0) return false;
    // The host drains its terminal before answering: an answer takes a
    // moment only when a great burst is still waiting there.
    constexpr int kAnswerMs = 2000;
    HostScreen screen;
    // The answer goes into a local screen first, so out stays unchanged when the host fails to
    // answer or serves another terminal.
    if (!readback_host_ask(path, &screen, kAnswerMs) || screen.tty_device != tty_device(tty)) return false;
    std::memcpy(out->cells, screen.cells, sizeof out->cells);
    out->cursor_row = screen.cursor_row;
    out->cursor_col = screen.cursor_col;
    return true;
}
