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
#include "platform/fd_write.h"
#include "platform/terminal/readback_host.h"

namespace kit {
namespace {

// Reports are a few hundred kilobytes with many snaps; more is not a screen.
constexpr std::size_t kMaxInputBytes = 256u << 20;

int fail(const std::string& text) {
    std::fprintf(stderr, "batkit png: %s\n", text.c_str());
    return 1;
}

bool input_read(const std::string& path, std::string* bytes, std::string* error) {
    int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || bytes->size() > kMaxInputBytes) break;
        bytes->append(buffer, static_cast<std::size_t>(n));
    }
    int read_errno = errno;
    if (fd != STDIN_FILENO) ::close(fd);
    if (n < 0) *error = std::strerror(read_errno);
    else if (bytes->size() > kMaxInputBytes) *error = "it is too large for a screen or a report";
    return error->empty();
}

// Writes the whole file or, on failure, leaves no part of it behind.
bool output_write(const std::string& path, const std::string& png, std::string* error) {
    if (path == "-") {
        if (!fd_write_all(STDOUT_FILENO, png.data(), png.size())) *error = std::strerror(errno);
        return error->empty();
    }
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    mode_t mask = ::umask(0);  // mkstemp makes 0600; a new file gets what the user's umask allows
    ::umask(mask);
    bool ok = fd_write_all(fd, png.data(), png.size()) && ::fchmod(fd, 0666 & ~mask) == 0;
    int write_errno = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    *error = std::strerror(ok ? errno : write_errno);
    ::unlink(temp.c_str());
    return false;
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
    if (!vga_font_load(font_path, &font, &error)) return fail("font " + font_path + ": " + error);
    std::string png = png_file_encode(screen_image_draw(screen, font, options.scale));
    if (png.empty()) return fail("libpng could not encode the picture");
    std::string output_name = options.output == "-" ? "standard output" : options.output;
    if (!output_write(options.output, png, &error)) return fail("cannot write " + output_name + ": " + error);
    return 0;
}

}  // namespace

int png_command_run(const PngOptions& options) {
    std::string input_name = options.input == "-" ? "standard input" : options.input;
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
