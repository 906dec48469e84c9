/*
 * Appends screen output to an asciicast v2 file as timed events, when BATKIT_RECORD names one.
 * Starting either writes a header or checks an existing recording and works out where its time
 * left off; each write then adds one JSON line at that base plus this run's own time. All calls
 * share one global state, in which an open descriptor means recording is on. A failure closes the
 * descriptor, turning later writes into no-ops, and its reason is held back until the finish call
 * prints it.
 */
#include "platform/automation/recording.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/frame_path.h"
#include "platform/host/fd_write.h"
#include "platform/host/message_text.h"
#include "platform/host/output_file.h"
#include "platform/pc/pc.h"

namespace {

struct Recording {
    int fd = -1;
    std::string path;
    std::string problem;  // why recording was given up ("" while fine)
    RecordClock clock = RecordClock::kReal;
    double base_s = 0;    // time of this run's start within the recording
    timespec started{};   // monotonic time of recording_start (kReal)
    std::string line;     // reused for each event
};

Recording g_recording;

// Keeps the first reason only, and may be called with no file open, as when opening it failed.
void recording_give_up(const std::string& why) {
    if (g_recording.problem.empty()) g_recording.problem = why;
    if (g_recording.fd >= 0) ::close(g_recording.fd);
    g_recording.fd = -1;
}

std::string error_text() { return std::strerror(errno); }

// Reads up to length bytes at offset; the bytes actually read.
std::string read_at(int fd, off_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    ssize_t n = ::pread(fd, bytes.data(), length, offset);
    // An error and the end of the file both come back as an empty string, which the callers treat
    // as an unusable file.
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

bool header_valid(int fd) {
    std::string head = read_at(fd, 0, 4096);
    std::size_t end = head.find('\n');
    if (end == std::string::npos) return false;
    // With exceptions switched off, a malformed line parses to a discarded value, which is not an
    // object and so fails the test below.
    auto header = nlohmann::json::parse(head.substr(0, end), nullptr, false);
    return header.is_object() && header.value("version", 0) == 2;
}

// The time of the file's last event (0 when it has only the header), or -1
// when the last line is not a whole event.
double last_event_time(int fd, off_t size) {
    // Without a closing newline the last event was cut short, and appending would join two events
    // on one line. The size must be above 0, which recording_start checks.
    if (read_at(fd, size - 1, 1) != "\n") return -1;
    // Walk back in blocks to the newline before the last line.
    off_t line_start = 0;
    // The search starts before the final newline. For 100000 bytes the first block covers offsets
    // 34463 to 99998 and the next 0 to 34462; if neither holds a newline, the only line starts at
    // 0.
    for (off_t end = size - 1; end > 0;) {
        off_t from = end > 65536 ? end - 65536 : 0;
        std::string block = read_at(fd, from, static_cast<std::size_t>(end - from));
        std::size_t nl = block.rfind('\n');
        if (nl != std::string::npos) {
            line_start = from + static_cast<off_t>(nl) + 1;
            break;
        }
        end = from;
    }
    // The time stands first in an event, so a short piece is enough: "[12.500000, ..." gives 12.5,
    // as strtod stops at the comma.
    std::string start = read_at(fd, line_start, 32);
    if (start.empty()) return -1;
    if (start[0] == '{') return 0;
    if (start[0] != '[') return -1;
    char* stop = nullptr;
    double seconds = std::strtod(start.c_str() + 1, &stop);
    return stop != start.c_str() + 1 && seconds >= 0 ? seconds : -1;
}

// The wall-clock timestamp is left out under the emulated clock, so that header is the same on
// every run.
std::string header_line(RecordClock clock) {
    std::string header = "{\"version\": 2, \"width\": 80, \"height\": 25";
    if (clock == RecordClock::kReal) header += ", \"timestamp\": " + std::to_string(std::time(nullptr));
    return header + "}\n";
}

double seconds_between(const timespec& from, const timespec& to) {
    // The nanosecond part may be negative: from 1.9 s to 2.1 s it is 1 - 0.8 = 0.2.
    return static_cast<double>(to.tv_sec - from.tv_sec) + static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e9;
}

// Where this run starts in the recording: after its last event, plus (on
// the terminal) the real time since that event was written.
bool recording_continue(int fd, const struct stat& st, RecordClock clock, double* base_s) {
    if (!header_valid(fd)) return false;
    double last = last_event_time(fd, st.st_size);
    if (last < 0) return false;
    *base_s = last;
    if (clock == RecordClock::kReal) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // File times are wall-clock times, hence CLOCK_REALTIME here. A negative gap, as after the
        // clock was set back, is dropped so that this run never starts before the last event.
        double gap = seconds_between(st.st_mtim, now);
        if (gap > 0) *base_s += gap;
    }
    return true;
}

void append_escaped(std::string& out, std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string recording_event_line(double seconds, std::string_view bytes) {
    char time[32];
    std::snprintf(time, sizeof time, "[%.6f, \"o\", \"", seconds);
    std::string line = time;
    append_escaped(line, bytes);
    return line + "\"]\n";
}

void recording_start(RecordClock clock, std::string_view screen_bytes) {
    // Starting afresh leaves fd at -1 and the problem empty, so without a path recording stays off
    // and recording_finish prints nothing.
    g_recording = Recording();
    const char* path = std::getenv("BATKIT_RECORD");
    if (!path || !*path) return;
    g_recording.path = path;
    g_recording.clock = clock;
    clock_gettime(CLOCK_MONOTONIC, &g_recording.started);
    // Added to (never through a link; a FIFO or a device written in place).
    OutputRule rule;
    rule.new_mode = 0644;
    OutputFile out;
    std::string problem;
    if (!output_file_append(path, rule, true, &out, &problem)) return recording_give_up(problem);
    int fd = out.fd;
    g_recording.fd = fd;
    struct stat st{};
    if (::fstat(fd, &st) != 0) return recording_give_up(error_text());
    // An empty file, a FIFO or a device has no earlier events to read back, so it gets a new
    // header and a base of 0.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        if (!recording_continue(fd, st, clock, &g_recording.base_s))
            return recording_give_up("the file is not an asciicast v2 recording");
    } else {
        std::string header = header_line(clock);
        if (!fd_write_all(fd, header.data(), header.size())) return recording_give_up(error_text());
    }
    // The screen as handed in becomes this run's first event; the 0 counts only under the emulated
    // clock, as the real one is read at the write.
    recording_write(screen_bytes, 0);
}

bool recording_on() { return g_recording.fd >= 0; }

BATKIT_FRAME_PATH void recording_write(std::string_view bytes, uint64_t now_us) {
    if (g_recording.fd < 0 || bytes.empty()) return;
    // With a base of 12.5 and now_us at 2000000, an emulated event is stamped 14.5.
    double seconds = g_recording.base_s;
    if (g_recording.clock == RecordClock::kEmulated) {
        seconds += static_cast<double>(now_us) / 1e6;
    } else {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        seconds += seconds_between(g_recording.started, now);
    }
    g_recording.line = recording_event_line(seconds, bytes);
    if (!fd_write_all(g_recording.fd, g_recording.line.data(), g_recording.line.size()))
        recording_give_up(error_text());
}

void recording_finish() {
    // Closing can still report a failed write. An open descriptor means no problem was noted
    // before, so no earlier reason is overwritten.
    if (g_recording.fd >= 0 && ::close(g_recording.fd) != 0) g_recording.problem = error_text();
    g_recording.fd = -1;
    if (!g_recording.problem.empty())
        std::fprintf(stderr, "%s: could not record to %s: %s\n", pc().program_name.c_str(),
                     message_quote(g_recording.path).c_str(),
                     g_recording.problem.c_str());
    // Cleared so that a second call prints nothing.
    g_recording.problem.clear();
    g_recording.path.clear();
}
