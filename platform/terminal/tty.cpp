// Terminal modes. Raw here means: no echo, no line editing, every byte at
// once, no flow control (Ctrl+S and Ctrl+Q are PC keys), CR not turned into
// LF (Enter arrives as CR). Signals stay on so Ctrl+C and Ctrl+Z do what
// users expect, and output processing stays on: the renderer positions
// absolutely and never sends a newline, while messages on standard error
// still start at the left margin.
#include "platform/terminal/tty.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

int tty_open() {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (!::isatty(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool tty_raw(int fd, termios* saved, termios* raw, void (*share)(termios* saved, const termios& raw)) {
    if (::tcgetattr(fd, saved) != 0) return false;
    *raw = *saved;
    raw->c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw->c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
    raw->c_cflag |= CS8;
    raw->c_cc[VMIN] = 1;
    raw->c_cc[VTIME] = 0;
    if (share) share(saved, *raw);
    while (::tcsetattr(fd, TCSADRAIN, raw) != 0)
        if (errno != EINTR) return false;
    return true;
}

void tty_restore(int fd, const termios& saved) {
    while (::tcsetattr(fd, TCSADRAIN, &saved) != 0)
        if (errno != EINTR) return;
}

bool tty_size(int fd, int* rows, int* cols) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    *rows = ws.ws_row;
    *cols = ws.ws_col;
    return true;
}

std::size_t tty_cursor_report_at_end(const std::string& bytes, int* row, int* col) {
    if (bytes.empty() || bytes.back() != 'R') return 0;
    int numbers[2] = {0, 0};
    int which = 1;
    std::size_t digits = 0;
    for (std::size_t i = bytes.size() - 1; i-- > 0;) {
        char c = bytes[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 5) return 0;
            int place = 1;
            for (std::size_t k = 1; k < digits; ++k) place *= 10;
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
    typed->append(bytes);
    return false;
}

#ifdef BATKIT_HAVE_TINFO
#include "platform/terminal/key_capabilities.h"

#include <term.h>
#undef lines
#undef columns
#endif

TtyCaps tty_caps(const char* term) {
    TtyCaps caps;
    if (!term || !*term) return caps;
#ifdef BATKIT_HAVE_TINFO
    int error = 0;
    TERMINAL* previous = cur_term;
    if (setupterm(term, -1, &error) != 0) return caps;
    auto has_string = [](const char* name) {
        const char* value = tigetstr(const_cast<char*>(name));
        return value != nullptr && value != reinterpret_cast<const char*>(-1);
    };
    int colors = tigetnum(const_cast<char*>("colors"));
    caps.colors = colors < 0 ? 0 : colors;
    caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
    caps.rep = has_string("rep");
    caps.ech = has_string("ech");
    caps.blink = has_string("blink");
    caps.scroll = has_string("csr") && has_string("indn") && has_string("rin");
    caps.margins = has_string("smglr");
    caps.entry = std::shared_ptr<void>(set_curterm(previous), [](void* entry) { del_curterm(static_cast<TERMINAL*>(entry)); });
#else
    // Without terminfo: the types known to lack colour, and nothing else.
    std::string_view name = term;
    caps.colors = name == "dumb" || name.find("mono") != std::string_view::npos || name == "vt100" ? 0 : 8;
#endif
    return caps;
}

std::vector<TtyKeyString> tty_key_strings(const TtyCaps& caps) {
    std::vector<TtyKeyString> keys;
#ifdef BATKIT_HAVE_TINFO
    if (!caps.entry) return keys;
    TERMINAL* previous = set_curterm(static_cast<TERMINAL*>(caps.entry.get()));
    keys.reserve(key_capabilities().size());
    for (const KeyCapability& key : key_capabilities()) {
        const char* value = tigetstr(const_cast<char*>(key.name.c_str()));
        if (value != nullptr && value != reinterpret_cast<const char*>(-1) && *value) keys.push_back({key.name, value});
    }
    set_curterm(previous);
#else
    (void)caps;
#endif
    return keys;
}
