#include "png_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/png_file.h"
#include "kit/screen_image.h"
#include "kit/screen_source.h"
#include "kit/vga_font.h"
#include "platform/host/message_text.h"
#include "platform/host/output_file.h"
#include "platform/terminal/readback_host.h"

namespace kit {
namespace {


// A snap takes about 14 kB of a report: 64 MB holds over 4000 of them.
// More is not a screen or a report, and is not read.
constexpr std::size_t kMaxInputBytes = 64u << 20;
constexpr const char* kTooLarge = "it is too large for a screen or a report";

int fail(const std::string& text) {
    std::fprintf(stderr, "batkit png: %s\n", message_safe(text).c_str());
    return 1;
}

// Reads fd to its end, stopping as soon as there is more than a screen or
// a report can be.
void input_read_fd(int fd, std::string* bytes, std::string* error) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) *error = std::strerror(errno);
        if (n <= 0) return;
        bytes->append(buffer, static_cast<std::size_t>(n));
        if (bytes->size() > kMaxInputBytes) {
            *error = kTooLarge;
            return;
        }
    }
}

// A regular file's size is known before reading: one too large is refused
// at once, and so is a device (/dev/zero, /dev/urandom never end). Standard
// input and FIFOs are read up to the limit and no further.
bool input_read(const std::string& path, std::string* bytes, std::string* error) {
    int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat st{};
    bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMaxInputBytes) {
        *error = kTooLarge;
    } else if (known && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
        *error = "it is a device, not a screen or a report";
    } else {
        if (fd != STDIN_FILENO) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        input_read_fd(fd, bytes, error);
    }
    if (fd != STDIN_FILENO) ::close(fd);
    return error->empty();
}

// Writes the whole file or, on failure, leaves no part of it behind; a FIFO
// or a device is written in place (output_file.h).
bool output_write(const std::string& path, const std::string& png, std::string* error) {
    if (path == "-") return output_fd_put(STDOUT_FILENO, png.data(), png.size(), error);
    return output_file_write(path, png, OutputRule(), error);
}

bool is_socket(const std::string& path) {
    struct stat st{};
    return path != "-" && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The live screen of a running batkit run or shell.
bool host_read(const std::string& path, ScreenState* screen, std::string* error) {
    constexpr int kAnswerMs = 5000;
    HostScreen live;
    if (!readback_host_ask(path.c_str(), &live, kAnswerMs)) {
        *error = "no batkit host answered there";
        return false;
    }
    std::memcpy(screen->cells, live.cells, sizeof screen->cells);
    screen->row = live.cursor_row, screen->col = live.cursor_col;
    screen->start = live.cursor_start, screen->end = live.cursor_end;
    screen->blink = live.blink;
    return true;
}

int screen_draw_write(const ScreenState& screen, const PngOptions& options) {
    std::string error;
    std::string font_path = options.font.empty() ? kDefaultFontPath : options.font;
    VgaFont font;
    if (!vga_font_load(font_path, &font, &error)) return fail("font " + message_quote(font_path) + ": " + error);
    std::string png = png_file_encode(screen_image_draw(screen, font, options.scale));
    if (png.empty()) return fail("libpng could not encode the picture");
    std::string output_name = options.output == "-" ? "standard output" : message_quote(options.output);
    if (!output_write(options.output, png, &error)) return fail("cannot write " + output_name + ": " + error);
    return 0;
}

}  // namespace

int png_command_run(const PngOptions& options) {
    std::string input_name = options.input == "-" ? "standard input" : message_quote(options.input);
    if (options.output == "-" && ::isatty(STDOUT_FILENO))
        return fail("standard output is a terminal; name an OUTPUT file or redirect");
    std::string bytes, error;
    ScreenState screen;
    if (is_socket(options.input)) {
        if (options.snap > 0) return fail("--snap needs a run report, and " + input_name + " is a host's socket");
        if (!host_read(options.input, &screen, &error)) return fail(input_name + ": " + error);
        return screen_draw_write(screen, options);
    }
    if (!input_read(options.input, &bytes, &error)) return fail("cannot read " + input_name + ": " + error);
    if (!screen_source_read(bytes, options.snap, &screen, &error)) return fail(input_name + ": " + error);
    return screen_draw_write(screen, options);
}

int png_command_write_screen(const ScreenState& screen, const std::string& output) {
    PngOptions options;
    options.output = output;
    return screen_draw_write(screen, options);
}

}  // namespace kit
