/*
 * Moves a screen between the emulated machine, a ScreenState and a file. Loading opens and checks
 * the file, reads it into a fixed buffer and leaves the format to the parser, which also serves
 * callers that already hold the bytes. Saving builds the same layout in the same byte order, so
 * the parser and the save function must change together. Capture and apply use the BIOS data area
 * and page 0 directly.
 */
#include "platform/automation/screen_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/output_file.h"
#include "platform/pc/pc.h"

namespace {

constexpr std::size_t kTrailerBytes = 12;
constexpr char kMagic[] = {'B', 'K', 'S', 1};

}  // namespace

ScreenLoad screen_file_load(const std::string& path, ScreenState* state) {
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, and O_NOFOLLOW makes a link
    // at the end of the path fail with ELOOP.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ScreenLoad::kMissing;
        return errno == ELOOP ? ScreenLoad::kNotRegular : ScreenLoad::kInvalid;
    }
    struct stat st{};
    // Checking the open descriptor rather than the path means the file tested is the one read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ScreenLoad::kNotRegular;
    }
    // The extra byte exposes files that are too long: a 5000-byte file fills all 4013 bytes and
    // fails the size check, where a 4012-byte buffer would make it look complete.
    uint8_t buffer[kPageBytes + kTrailerBytes + 1];
    std::size_t size = 0;
    while (size < sizeof buffer) {
        ssize_t n = ::read(fd, buffer + size, sizeof buffer - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return screen_file_parse(buffer, size, state);
}

ScreenLoad screen_file_parse(const uint8_t* data, std::size_t size, ScreenState* state) {
    *state = ScreenState();
    if (size != kPageBytes && size != kPageBytes + kTrailerBytes) return ScreenLoad::kInvalid;
    std::memcpy(state->cells, data, kPageBytes);
    if (size == kPageBytes) return ScreenLoad::kLoaded;
    const uint8_t* t = data + kPageBytes;
    // The cells are already copied here, so a wrong trailer returns kInvalid with them in the
    // state.
    if (std::memcmp(t, kMagic, sizeof kMagic) != 0) return ScreenLoad::kInvalid;
    state->row = t[4];
    state->col = t[5];
    state->start = t[6];
    state->end = t[7];
    state->mode = t[8];
    state->blink = t[9] != 0;
    state->page = t[10];
    return ScreenLoad::kLoaded;
}

bool screen_file_save(const std::string& path, const ScreenState& state, std::string* problem) {
    // Zero filling supplies the trailer's last byte, which is not set below.
    uint8_t buffer[kPageBytes + kTrailerBytes] = {};
    std::memcpy(buffer, state.cells, kPageBytes);
    uint8_t* t = buffer + kPageBytes;
    std::memcpy(t, kMagic, sizeof kMagic);
    t[4] = state.row;
    t[5] = state.col;
    t[6] = state.start;
    t[7] = state.end;
    t[8] = state.mode;
    t[9] = state.blink ? 1 : 0;
    t[10] = state.page;
    OutputRule rule;
    rule.place = OutputPlace::kRegularOnly;
    rule.new_mode = 0600;
    std::string ignored;
    return output_file_write(path, std::string(reinterpret_cast<const char*>(buffer), sizeof buffer), rule,
                             problem ? problem : &ignored);
}

ScreenState screen_state_capture() {
    ScreenState state;
    const auto& bda = pc().bda;
    std::memcpy(state.cells, pc_page0(), kPageBytes);
    // The BIOS keeps the column before the row and the end line before the start line, hence the
    // descending offsets.
    state.row = bda[0x51];
    state.col = bda[0x50];
    state.start = bda[0x61];
    state.end = bda[0x60];
    state.mode = bda[0x49];
    state.blink = pc().blink;
    state.page = bda[0x62];
    return state;
}

void screen_state_apply(const ScreenState& state) {
    // The mode goes first so that anything the mode change resets is overwritten by the saved
    // values below.
    bios_video_set_mode(state.mode);
    auto& bda = pc().bda;
    std::memcpy(pc_page0(), state.cells, kPageBytes);
    bda[0x51] = state.row;
    bda[0x50] = state.col;
    bda[0x61] = state.start;
    bda[0x60] = state.end;
    bda[0x62] = state.page;
    pc().blink = state.blink;
}
