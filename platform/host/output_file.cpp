#include "platform/host/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Nonzero while output_fd_put is in its loop; the type lets a signal handler read it through
// output_file_writing.
volatile sig_atomic_t g_writing = 0;

// O_NONBLOCK makes opening a FIFO without a reader fail with ENXIO instead of waiting, and
// O_NOFOLLOW makes a symbolic link fail with ELOOP.
constexpr int kOpenFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool fail(std::string* problem, const std::string& text) {
    *problem = text;
    return false;
}

bool fail_errno(std::string* problem) { return fail(problem, std::strerror(errno)); }

bool in_place_kind(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

// Why an existing name that is not a regular file is refused, or "" when
// the rule lets it be written in place.
std::string refusal(const struct stat& st, const OutputRule& rule) {
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (S_ISREG(st.st_mode)) {
        if (rule.owned_by_user && st.st_uid != ::geteuid()) return "it belongs to another user";
        return "";
    }
    if (in_place_kind(st.st_mode) && rule.place == OutputPlace::kInPlaceToo) return "";
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    return "it is not a regular file";
}

// Opens without waiting for a reader, then lets writes wait as `cat` would.
bool open_checked(const std::string& path, int flags, const OutputRule& rule, OutputFile* out,
                  std::string* problem) {
    int fd = ::open(path.c_str(), flags, rule.new_mode);
    if (fd < 0) {
        if (errno == ENXIO) return fail(problem, "no program is reading the FIFO");
        if (errno == ELOOP) return fail(problem, "it is a symbolic link");
        return fail_errno(problem);
    }
    // The name may have changed hands since the caller's lstat, so the rule is applied again to
    // the file actually opened.
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return fail_errno(problem);
    }
    if (std::string why = refusal(st, rule); !why.empty()) {
        ::close(fd);
        return fail(problem, why);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out->fd = fd;
    out->path = path;
    out->in_place = !S_ISREG(st.st_mode);
    return true;
}

mode_t umask_now() {
    // The mask can only be read by setting it, so it is 0 for the whole process until the second
    // call restores it.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The mode a temporary file is made with, before the umask.
constexpr mode_t kTempMode = 0600;

// A temporary file beside path, with the mode the final file is to have
// (none: the mode it is made with, as a new file of kTempMode gets).
bool temp_beside(const std::string& path, const mode_t* mode, OutputFile* out, std::string* problem) {
    // Being in the target's directory keeps the later rename within one file system; mkostemp
    // fills in the X's in this string.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(problem, std::string("cannot make a temporary file beside it: ") + std::strerror(errno));
    if (mode && ::fchmod(fd, *mode) != 0) {
        // close and unlink may overwrite errno, which fail_errno still has to report.
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return fail_errno(problem);
    }
    out->fd = fd;
    out->path = path;
    out->temp = temp;
    out->in_place = false;
    return true;
}

// Gives path the file at temp and temp the file at path, at once. False
// where the file system cannot (the caller renames instead) or path has
// gone: nothing changed then.
bool exchange_names(const std::string& temp, const std::string& path) {
    return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0;
}

// Waits until fd takes bytes again (a descriptor left non-blocking).
void wait_writable(int fd) {
    // There is no time limit; an error other than EINTR ends the wait, and the caller's next write
    // reports what is wrong.
    pollfd p{fd, POLLOUT, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool output_file_begin(const std::string& path, const OutputRule& rule, OutputFile* out, std::string* problem) {
    *out = OutputFile();
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return fail_errno(problem);
        // The temporary file already has kTempMode less the umask.
        if (rule.new_mode == kTempMode) return temp_beside(path, nullptr, out, problem);
        mode_t mode = rule.new_mode & ~umask_now();
        return temp_beside(path, &mode, out, problem);
    }
    if (std::string why = refusal(st, rule); !why.empty()) return fail(problem, why);
    if (S_ISREG(st.st_mode)) {
        mode_t mode = st.st_mode & 07777;
        if (!temp_beside(path, &mode, out, problem)) return false;
        out->exchange = rule.place == OutputPlace::kRegularOnly;
        return true;
    }
    return open_checked(path, kOpenFlags, rule, out, problem);
}

bool output_file_append(const std::string& path, const OutputRule& rule, bool read_too, OutputFile* out,
                        std::string* problem) {
    *out = OutputFile();
    // Access modes are alternatives, not flags to combine, so O_WRONLY is taken out before one is
    // chosen.
    int flags = (kOpenFlags & ~O_WRONLY) | (read_too ? O_RDWR : O_WRONLY) | O_APPEND;
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return fail_errno(problem);
        // O_EXCL fails with EEXIST if the name has appeared since lstat; the last open then takes
        // the existing file without creating one.
        if (open_checked(path, flags | O_CREAT | O_EXCL, rule, out, problem)) return true;
        if (errno != EEXIST) return false;  // made by someone else meanwhile: take it as it is
    } else if (std::string why = refusal(st, rule); !why.empty()) {
        return fail(problem, why);
    } else if (!S_ISREG(st.st_mode)) {
        // Opened for reading too, a FIFO would never lack a reader.
        flags = (flags & ~O_RDWR) | O_WRONLY;
    }
    return open_checked(path, flags, rule, out, problem);
}

bool output_fd_put(int fd, const void* data, std::size_t length, std::string* problem) {
    const char* bytes = static_cast<const char*>(data);
    g_writing = 1;
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_writable(fd);
            continue;
        }
        if (n <= 0) {
            g_writing = 0;
            return fail(problem, n < 0 ? std::strerror(errno) : "nothing could be written");
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    g_writing = 0;
    return true;
}

bool output_file_put(OutputFile& out, const void* data, std::size_t length, std::string* problem) {
    if (out.fd < 0) return fail(problem, "it is not open");
    return output_fd_put(out.fd, data, length, problem);
}

bool output_file_commit(OutputFile& out, std::string* problem) {
    bool ok = out.fd >= 0;
    if (!ok) fail(problem, "it is not open");
    if (out.fd >= 0 && ::close(out.fd) != 0 && ok) ok = fail_errno(problem);
    out.fd = -1;
    if (!out.temp.empty()) {
        bool exchanged = ok && out.exchange && exchange_names(out.temp, out.path);
        if (ok && !exchanged && ::rename(out.temp.c_str(), out.path.c_str()) != 0) ok = fail_errno(problem);
        // The temporary name holds the old file after an exchange, and the
        // unfinished new one after a failure.
        if (!ok || exchanged) ::unlink(out.temp.c_str());
        out.temp.clear();
    }
    return ok;
}

// Bytes already written in place stay; with a temporary file the target is untouched.
void output_file_abandon(OutputFile& out) {
    if (out.fd >= 0) ::close(out.fd);
    out.fd = -1;
    if (!out.temp.empty()) ::unlink(out.temp.c_str());
    out.temp.clear();
}

bool output_file_write(const std::string& path, const std::string& bytes, const OutputRule& rule,
                       std::string* problem) {
    OutputFile out;
    if (!output_file_begin(path, rule, &out, problem)) return false;
    if (!output_file_put(out, bytes.data(), bytes.size(), problem)) {
        output_file_abandon(out);
        return false;
    }
    // A failed commit removes its own temporary file, so no abandon is needed here.
    return output_file_commit(out, problem);
}

bool output_file_writing() { return g_writing != 0; }
