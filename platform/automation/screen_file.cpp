#include "platform/automation/screen_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/output_file.h"
#include "platform/pc/pc.h"

namespace {

constexpr std::size_t kTrailerBytes = 12;
constexpr char kMagic[] = {'B', 'K', 'S', 1};
constexpr std::size_t kFileBytes = kPageBytes + kTrailerBytes;

// A save holds its scratch file locked only while it writes it and makes it
// the screen, so a reader that finds the file locked waits a moment; one
// that never gets the lock (the saving run was stopped) reads all the same.
void hold_for_reading(int fd) {
    constexpr timespec kPause{0, 100'000};
    for (int tries = 0; tries < 50; ++tries) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
        ::nanosleep(&kPause, nullptr);
    }
}

void encode(const ScreenState& state, uint8_t* buffer) {
    std::memcpy(buffer, state.cells, kPageBytes);
    uint8_t* t = buffer + kPageBytes;
    std::memset(t, 0, kTrailerBytes);
    std::memcpy(t, kMagic, sizeof kMagic);
    t[4] = state.row;
    t[5] = state.col;
    t[6] = state.start;
    t[7] = state.end;
    t[8] = state.mode;
    t[9] = state.blink ? 1 : 0;
    t[10] = state.page;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Writes the screen into the scratch file kept beside path (from its start:
// the descriptor is just opened) and gives the two files each other's
// names. False, with nothing at path changed, where that cannot be done
// now: the scratch file is busy, or is not a regular file of its own name,
// or what stands at path is not a regular file.
bool save_through_scratch(const std::string& path, const uint8_t* bytes) {
    std::string scratch = path + ".next";
    // Nothing but a regular file of ours is opened there: a FIFO or a
    // device is not even opened, a link never followed.
    struct stat held{}, named{}, current{};
    bool kept = ::lstat(scratch.c_str(), &named) == 0;
    if (kept ? !S_ISREG(named.st_mode) : errno != ENOENT) return false;
    int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (kept ? 0 : O_CREAT | O_EXCL);
    int fd = ::open(scratch.c_str(), flags, 0600);
    if (fd < 0) return false;
    // Locked, the file must still be the scratch: another save may have
    // made it the screen between the open and the lock.
    bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
              ::lstat(scratch.c_str(), &named) == 0 && same_file(held, named);
    bool screen_there = ok && ::lstat(path.c_str(), &current) == 0;
    std::string ignored;  // a failure here falls back to a new file, which says why
    ok = ok && (screen_there ? S_ISREG(current.st_mode) : errno == ENOENT) &&
         output_fd_put(fd, bytes, kFileBytes, &ignored) &&
         (held.st_size <= static_cast<off_t>(kFileBytes) || ::ftruncate(fd, kFileBytes) == 0);
    // Where there is no screen yet, or the file system cannot exchange
    // names, the scratch file is renamed: the next save makes a new one.
    if (ok)
        ok = (screen_there &&
              ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) ||
             ((!screen_there || errno == EINVAL) && ::rename(scratch.c_str(), path.c_str()) == 0);
    ::close(fd);
    return ok;
}

bool save_new_file(const std::string& path, const uint8_t* bytes, std::string* problem) {
    OutputRule rule;
    rule.place = OutputPlace::kRegularOnly;
    rule.new_mode = 0600;
    std::string ignored;
    return output_file_write(path, std::string(reinterpret_cast<const char*>(bytes), kFileBytes), rule,
                             problem ? problem : &ignored);
}

}  // namespace

ScreenLoad screen_file_load(const std::string& path, ScreenState* state) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ScreenLoad::kMissing;
        return errno == ELOOP ? ScreenLoad::kNotRegular : ScreenLoad::kInvalid;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ScreenLoad::kNotRegular;
    }
    hold_for_reading(fd);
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
    uint8_t buffer[kFileBytes];
    encode(state, buffer);
    return save_new_file(path, buffer, problem);
}

bool screen_file_save_private(const std::string& path, const ScreenState& state, std::string* problem) {
    uint8_t buffer[kFileBytes];
    encode(state, buffer);
    return save_through_scratch(path, buffer) || save_new_file(path, buffer, problem);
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
