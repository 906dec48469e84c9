// Terminal modes. Raw here means: no echo, no line editing, every byte at
// once, no flow control (Ctrl+S and Ctrl+Q are PC keys), CR not turned into
// LF (Enter arrives as CR), and LF not turned into CR LF on the way out: the
// renderer sends CR LF itself where it means it, and the translation would
// add a byte to each and make the kernel write a frame a line at a time.
// Signals stay on so Ctrl+C and Ctrl+Z do what users expect, and the rest
// of output processing stays as the user set it. Messages on standard error
// are written once the modes are given back, so they start at the left
// margin.
#include "platform/terminal/tty.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/terminal/key_capabilities.h"
#include "platform/terminal/terminfo.h"

int tty_open() {
    // O_NOCTTY keeps the open from making the device this process's controlling terminal, and
    // O_CLOEXEC closes the descriptor in any program started later.
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (!::isatty(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

uint64_t tty_device(int tty) {
#ifdef TIOCGDEV
    unsigned int device = 0;
    if (::ioctl(tty, TIOCGDEV, &device) == 0) return makedev(major(device), minor(device));
#endif
    struct stat st{};
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, tty})
        if (::isatty(fd) && ::fstat(fd, &st) == 0 && major(st.st_rdev) != 5) return st.st_rdev;
    return 0;
}

bool tty_raw(int fd, termios* saved, termios* raw, void (*share)(termios* saved, const termios& raw)) {
    if (::tcgetattr(fd, saved) != 0) return false;
    *raw = *saved;
    raw->c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw->c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
    // The renderer's bytes go out as they are: no translation the user's
    // modes ask for (CR to LF, lower to upper case, a CR added to LF) may
    // change a frame, and the kernel then copies each write in one piece.
    raw->c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw->c_cflag |= CS8;
    raw->c_cc[VMIN] = 1;
    raw->c_cc[VTIME] = 0;
    if (share) share(saved, *raw);
    while (::tcsetattr(fd, TCSANOW, raw) != 0)
        if (errno != EINTR) return false;
    return true;
}

void tty_restore(int fd, const termios& saved) {
    while (::tcsetattr(fd, TCSANOW, &saved) != 0)
        if (errno != EINTR) return;
}

bool tty_size(int fd, int* rows, int* cols) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    *rows = ws.ws_row;
    *cols = ws.ws_col;
    return true;
}

// Scans backwards from the final R, so typed bytes ahead of the report do no harm. For "x
// ESC[12;40R" without the space, 9 bytes, it collects 40, then 12, finds ESC at index 1 and
// returns 9 - 1 = 8.
std::size_t tty_cursor_report_at_end(const std::string& bytes, int* row, int* col) {
    if (bytes.empty() || bytes.back() != 'R') return 0;
    int numbers[2] = {0, 0};
    int which = 1;
    std::size_t digits = 0;
    for (std::size_t i = bytes.size() - 1; i-- > 0;) {
        char c = bytes[i];
        if (c >= '0' && c <= '9') {
            // At most five digits per number, which keeps the value within 99999 and clear of int
            // overflow.
            if (++digits > 5) return 0;
            int place = 1;
            for (std::size_t k = 1; k < digits; ++k) place *= 10;
            // Digits arrive lowest first: for 40 the 0 is added times 1, then the 4 times 10.
            numbers[which] += (c - '0') * place;
        } else if (c == ';' && which == 1 && digits > 0) {
            which = 0;
            digits = 0;
        } else if (c == '[' && which == 0 && digits > 0 && i > 0 && bytes[i - 1] == '\x1b') {
            *row = numbers[0];
            *col = numbers[1];
            return bytes.size() - (i - 1);
        } else {
            return 0;
        }
    }
    return 0;
}

// Needs line editing off (tty_raw), because the reply carries no newline and would otherwise stay
// in the terminal's line buffer.
bool tty_query_cursor(int fd, int* row, int* col, int timeout_ms, std::string* typed) {
    static constexpr char kQuery[] = "\x1b[6n";
    if (::write(fd, kQuery, sizeof kQuery - 1) != static_cast<ssize_t>(sizeof kQuery - 1)) return false;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::string bytes;
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        long waited_ms = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
        pollfd p{fd, POLLIN, 0};
        // The time left is worked out from the start on each pass, so bytes and signals do not
        // restart the wait. It is held at 0 because poll takes a negative timeout as endless.
        int ready = ::poll(&p, 1, static_cast<int>(std::max(0L, timeout_ms - waited_ms)));
        if (ready < 0 && errno == EINTR) continue;
        char byte = 0;
        if (ready <= 0 || ::read(fd, &byte, 1) != 1) break;
        bytes += byte;
        if (std::size_t length = tty_cursor_report_at_end(bytes, row, col)) {
            typed->append(bytes, 0, bytes.size() - length);
            --*row;
            --*col;
            return true;
        }
    }
    // No report came: what was read is handed over as typed, so keys pressed during the wait are
    // kept.
    typed->append(bytes);
    return false;
}

TtyCaps tty_caps(const char* term) {
    TtyCaps caps;
    if (!term || !*term) return caps;
    std::optional<TerminfoEntry> entry = terminfo_read(term);
    if (!entry) return caps;
    // A known type never yields a negative count, which leaves -1 to mean that no entry was found.
    caps.colors = std::max(entry->number("colors"), 0);
    caps.bce = entry->flag("bce");
    caps.rep = entry->string("rep").has_value();
    caps.ech = entry->string("ech").has_value();
    caps.blink = entry->string("blink").has_value();
    caps.scroll = entry->string("csr") && entry->string("indn") && entry->string("rin");
    caps.margins = entry->string("smglr").has_value();
    // The move comes last because the lines above still read from the entry.
    caps.entry = std::make_shared<const TerminfoEntry>(std::move(*entry));
    return caps;
}

std::vector<TtyKeyString> tty_key_strings(const TtyCaps& caps) {
    std::vector<TtyKeyString> keys;
    if (!caps.entry) return keys;
    keys.reserve(key_capabilities().size());
    for (const KeyCapability& key : key_capabilities()) {
        std::optional<std::string_view> value = caps.entry->string(key.name);
        // The bytes are copied out of the view, so the list stays valid after caps is gone.
        if (value && !value->empty()) keys.push_back({key.name, std::string(*value)});
    }
    return keys;
}
