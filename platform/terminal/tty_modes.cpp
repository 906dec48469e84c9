#include "platform/terminal/tty_modes.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/output_file.h"

namespace {

struct Record {
    termios original;
    termios raw;
};

bool record_read(const std::string& path, Record* record) {
    // O_NONBLOCK keeps the open from hanging on a FIFO. The checks after it accept just a regular
    // file of this user with exactly the size of a Record.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              st.st_size == static_cast<off_t>(sizeof *record) &&
              ::read(fd, record, sizeof *record) == static_cast<ssize_t>(sizeof *record);
    ::close(fd);
    return ok;
}

bool record_create(const std::string& path, const Record& record) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string ignored;  // a record not made is replaced as any other is
    bool whole = output_fd_put(fd, &record, sizeof record, &ignored);
    if (!whole) ::unlink(path.c_str());
    ::close(fd);
    return whole;
}

// Every field a program sets or gives back, the control characters included.
bool modes_identical(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace

bool tty_modes_same(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

void tty_modes_share(const std::string& modes_path, termios* found, const termios& raw) {
    if (modes_path.empty()) return;
    Record record{};
    bool have = record_read(modes_path, &record);
    if (have && tty_modes_same(*found, record.raw)) {
        *found = record.original;
        return;
    }
    // The usual case in a script: the last program gave the terminal back
    // as it found it, and the record already says so.
    if (have && modes_identical(*found, record.original) && modes_identical(raw, record.raw)) return;
    record.original = *found;
    record.raw = raw;
    // The session's first program makes the file in one write (a reader
    // takes nothing but the whole record); a file there already is replaced.
    if (!have && record_create(modes_path, record)) return;
    OutputRule rule;
    rule.place = OutputPlace::kRegularOnly;
    rule.owned_by_user = true;
    rule.new_mode = 0600;
    std::string ignored;
    output_file_write(modes_path, std::string(reinterpret_cast<const char*>(&record), sizeof record), rule, &ignored);
}
