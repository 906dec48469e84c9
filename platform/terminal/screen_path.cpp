// Screen files live in a directory only this user can enter, so another
// user can neither read a screen nor plant a file or link in its place.
#include "platform/terminal/screen_path.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/terminal/tty.h"

std::string screen_path_key(const std::string& tty_name, long session) {
    std::string name = tty_name.rfind("/dev/", 0) == 0 ? tty_name.substr(5) : tty_name;
    std::string key;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        key += plain ? c : '-';
    }
    if (key.empty()) key = "tty";
    return key + ".s" + std::to_string(session);
}

namespace {

// The session of a screen file's name ("pts-3.s1234", or a save's
// leftover "pts-3.s1234.Ab12Cd"); 0 for a name that is not one of ours.
long session_of(const char* name) {
    const char* at = std::strstr(name, ".s");
    if (!at || at == name) return 0;
    char* end = nullptr;
    errno = 0;
    long session = std::strtol(at + 2, &end, 10);
    if (errno != 0 || end == at + 2 || session <= 0 || (*end != 0 && *end != '.')) return 0;
    return session;
}

// The name of the terminal open on tty_fd. The descriptor is /dev/tty, whose
// own name tells nothing; a pseudo-terminal's name follows from the number
// of the terminal behind it, without a look into /proc. Other terminals are
// named as the C library finds them.
bool terminal_name(int tty_fd, char* name, std::size_t size) {
    constexpr unsigned kFirstPtyMajor = 136, kPtyMajors = 8;  // /dev/pts/N
    uint64_t device = tty_device(tty_fd);
    unsigned major = ::major(device), minor = ::minor(device);
    if (major >= kFirstPtyMajor && major < kFirstPtyMajor + kPtyMajors) {
        int n = std::snprintf(name, size, "/dev/pts/%u", (major - kFirstPtyMajor) * 256 + minor);
        return n > 0 && static_cast<std::size_t>(n) < size;
    }
    return ::ttyname_r(tty_fd, name, size) == 0;
}

}  // namespace

void screen_path_remove_stale(const std::string& dir) {
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return;
    int dir_fd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        long session = session_of(entry->d_name);
        if (session == 0 || ::kill(static_cast<pid_t>(session), 0) == 0 || errno != ESRCH) continue;
        struct stat st{};
        if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::closedir(listing);
}

bool screen_path_private_dir(const std::string& dir, std::string* problem) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        *problem = dir + ": " + std::strerror(errno);
        return false;
    }
    struct stat st{};
    if (::lstat(dir.c_str(), &st) != 0) {
        *problem = dir + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        *problem = dir + " is not a directory of this user";
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        *problem = dir + " can be entered by other users";
        return false;
    }
    return true;
}

std::string screen_path_default(int tty_fd, std::string* problem) {
    // Into a buffer of ours: ttyname's own is a page the run would allocate.
    char tty[PATH_MAX];
    if (!terminal_name(tty_fd, tty, sizeof tty)) return "";
    std::string key = screen_path_key(tty, static_cast<long>(::getsid(0)));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir;
    if (runtime && *runtime == '/') {
        dir = std::string(runtime) + "/batkit";
    } else {
        const char* tmp = std::getenv("TMPDIR");
        dir = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/batkit-" + std::to_string(::geteuid());
    }
    if (!screen_path_private_dir(dir, problem)) return "";
    std::string path = dir + "/" + key;
    // Once per session: the first run of a session sweeps what ended ones
    // left; later runs find their own file and skip the listing.
    if (::access(path.c_str(), F_OK) != 0) screen_path_remove_stale(dir);
    return path;
}
