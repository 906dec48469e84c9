// The drive map: drive letters onto host directories, the current drive and
// the current directory of each drive, and DOS or host paths resolved
// against them.
#include "platform/dos/drive_map.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <cstdlib>
#include <climits>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/dos/dos_profile.h"
#include "platform/machine.h"

namespace {

// Paths are translated through one global table that holds, for each drive letter, a host root and
// a current directory below it. drive_map_reset fills the table and must come before the other
// calls. After that, drive_map_resolve turns a typed path into names, applies "..", takes the
// spelling from the disk and yields drive, remainder and host path. Selecting a drive or changing
// its directory updates the table and, outside the virtual machine, the process's working
// directory too. An empty root means that the letter is not mapped.
struct DriveMap {
    std::array<std::string, kDriveCount> roots;
    std::array<std::string, kDriveCount> directories;
    int current = 2;
    bool virtual_machine = false;
};
DriveMap g_map;

bool is_directory(const std::string& host) {
    struct stat info;
    std::string path = drive_map_usable_path(host);
    // Search permission is required as well, because a directory without it cannot be entered with
    // chdir.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Splits on '/' and '\', dropping empty names and ".".
std::vector<std::string> path_names(const std::string& path) {
    std::vector<std::string> names;
    std::string name;
    // The loop runs one step past the end so that the last name is stored without a separator
    // after it. ".." is kept as a name for walk_names to handle.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (!name.empty() && name != ".") names.push_back(name);
            name.clear();
        } else {
            name += path[i];
        }
    }
    return names;
}

std::string join_names(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "/") + name;
    return text;
}

// Applies names to base (a list of names below some directory); ".." above
// the start is refused when clamp is false and ignored when it is true.
bool walk_names(std::vector<std::string>* base, const std::vector<std::string>& names, bool clamp) {
    for (const std::string& name : names) {
        if (name != "..") {
            base->push_back(name);
        } else if (!base->empty()) {
            // Names "..", "X" applied to a base of "DOS" leave just "X". The base is changed in
            // place, so after a refusal it may be partly walked.
            base->pop_back();
        } else if (!clamp) {
            return false;
        }
    }
    return true;
}

// The names below start_dir with each one's letter case taken from the disk.
std::vector<std::string> match_case(const std::string& start_dir, const std::vector<std::string>& names) {
    std::vector<std::string> matched;
    std::string dir = start_dir;
    for (const std::string& name : names) {
        // Each lookup happens in the directory as already corrected, since on a case-sensitive
        // disk the next name could not be found below a misspelled parent.
        std::string found = drive_map_match_name(dir, name);
        matched.push_back(found);
        dir += (dir == "/" ? "" : "/") + found;
    }
    return matched;
}

// A BATKIT_DRIVES directory: absolute, symbolic links resolved where it exists.
std::string canonical_root(const std::string& text) {
    char* real = realpath(text.c_str(), nullptr);
    // A root that does not exist yet is tidied as text only: "/mnt//usb/" becomes "/mnt/usb". Such
    // a drive is mapped, but drive_map_exists is false for it until the directory appears.
    if (real == nullptr) return "/" + join_names(path_names(text));
    std::string root = real;
    std::free(real);
    return root;
}

void follow_host(int drive) {
    if (g_map.virtual_machine) return;
    if (chdir(drive_map_host_path(drive, g_map.directories[drive]).c_str()) != 0) {
        // The remembered directory may have been removed since the drive was last current; the
        // drive then falls back to its root, in the table as well as in the process.
        g_map.directories[drive].clear();
        if (chdir(g_map.roots[drive].c_str()) != 0) return;
    }
}

}  // namespace

// working_directory must be absolute with links resolved, as it is cut and compared as plain text.
// When the list is refused the table has already been cleared, so the caller cannot go on with the
// old map.
bool drive_map_reset(const std::string& drives_text, const std::string& working_directory,
                     bool virtual_machine, std::string* error) {
    g_map = DriveMap{};
    g_map.virtual_machine = virtual_machine;
    g_map.roots[2] = "/";
    std::map<int, std::string> items;
    if (!dos_profile_parse_drive_list(drives_text, &items)) {
        *error = "expected LETTER=/dir;LETTER=/dir";
        return false;
    }
    for (const auto& [drive, dir] : items) {
        if (!dir.empty() && dir[0] != '/') {
            *error = "drive directories must be absolute host paths";
            return false;
        }
        g_map.roots[drive] = dir.empty() ? "" : canonical_root(dir);
    }
    // Every drive whose root holds the working directory starts there.
    for (int drive = 0; drive < kDriveCount; ++drive) {
        // With C: on "/" and D: on "/mnt/usb", a start in "/mnt/usb/work" gives C: "mnt/usb/work"
        // and D: "work". The added "/" keeps "/mnt/usb2" from counting as below "/mnt/usb".
        const std::string& root = g_map.roots[drive];
        if (root == "/")
            g_map.directories[drive] = working_directory.substr(1);
        else if (!root.empty() && working_directory.starts_with(root + "/"))
            g_map.directories[drive] = working_directory.substr(root.size() + 1);
    }
    std::string below;
    g_map.current = drive_map_drive_of(working_directory, &below);
    if (g_map.current < 0) {
        // The working directory lies outside every drive: start at the root
        // of C: or else of the first drive there is.
        g_map.current = drive_map_exists(2) ? 2 : 0;
        for (int drive = 0; g_map.current == 0 && drive < kDriveCount; ++drive)
            if (drive_map_exists(drive)) g_map.current = drive;
    }
    return true;
}

const std::string& drive_map_root(int drive) {
    // A static empty string gives the returned reference something lasting to name when the number
    // is out of range.
    static const std::string none;
    return drive >= 0 && drive < kDriveCount ? g_map.roots[drive] : none;
}

bool drive_map_exists(int drive) {
    // drive_map_root checks the range first, so the array is indexed only with a valid drive.
    return !drive_map_root(drive).empty() && is_directory(g_map.roots[drive]);
}

int drive_map_current() { return g_map.current; }

const std::string& drive_map_directory(int drive) {
    static const std::string none;
    return drive >= 0 && drive < kDriveCount ? g_map.directories[drive] : none;
}

std::string drive_map_host_path(int drive, const std::string& below) {
    const std::string& root = drive_map_root(drive);
    if (below.empty()) return root;
    // The root "/" already ends in a slash, so adding another would give "//etc" for "etc".
    return root == "/" ? "/" + below : root + "/" + below;
}

bool drive_map_select(int drive) {
    if (!drive_map_exists(drive)) return false;
    g_map.current = drive;
    // Runs after the new drive is recorded; if its directory is gone, the selection still
    // succeeds, at the drive's root.
    follow_host(drive);
    return true;
}

bool drive_map_change_directory(int drive, const std::string& below) {
    if (!drive_map_exists(drive) || !is_directory(drive_map_host_path(drive, below))) return false;
    // Only the current drive is tied to the process's directory. chdir comes before the table is
    // updated, so a failure leaves the drive's old directory in place.
    if (drive == g_map.current && !g_map.virtual_machine &&
        chdir(drive_map_host_path(drive, below).c_str()) != 0)
        return false;
    g_map.directories[drive] = below;
    return true;
}

int drive_map_drive_of(const std::string& host, std::string* below) {
    int best = -1;
    std::size_t best_length = 0;
    for (int drive = 0; drive < kDriveCount; ++drive) {
        const std::string& root = g_map.roots[drive];
        if (root.empty()) continue;
        bool holds = root == "/" || host == root || host.starts_with(root + "/");
        std::size_t length = root == "/" ? 0 : root.size();
        // "/" counts as length 0, so any longer matching root beats it. On equal roots the strict
        // comparison keeps the lower letter.
        if (holds && (best < 0 || length > best_length)) {
            best = drive;
            best_length = length;
        }
    }
    // For "/mnt/usb/work" and a root of length 8 the cut starts at 9 and leaves "work"; a path
    // equal to the root leaves "".
    if (best >= 0) *below = host.size() > best_length + 1 ? host.substr(best_length + 1) : "";
    return best;
}

bool drive_map_resolve(const std::string& path, DrivePath* out) {
    if (!path.empty() && path[0] == '/') {
        std::vector<std::string> names;
        // Host paths ignore ".." above "/", as POSIX does, while the DOS branch below refuses it
        // above a drive's root. A path outside every drive still succeeds, with drive -1.
        walk_names(&names, path_names(path), true);
        out->host = "/" + join_names(match_case("/", names));
        out->drive = drive_map_drive_of(out->host, &out->below);
        return true;
    }
    int drive = g_map.current;
    std::string rest = path;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
        rest = path.substr(2);
    }
    if (drive_map_root(drive).empty()) return false;
    bool from_root = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    // "D:WORK" starts from D:'s own directory even while another drive is current; "D:\WORK"
    // starts from D:'s root.
    std::vector<std::string> names = from_root ? std::vector<std::string>{} : path_names(g_map.directories[drive]);
    if (!walk_names(&names, path_names(rest), false)) return false;
    out->drive = drive;
    // Names with no match on disk stay as typed, so a path to something not yet created resolves
    // too.
    out->below = join_names(match_case(g_map.roots[drive], names));
    out->host = drive_map_host_path(drive, out->below);
    return true;
}

std::string drive_map_usable_path(const std::string& host) {
    // PATH_MAX includes the terminating zero, so a usable path must be strictly shorter.
    if (host.size() < PATH_MAX) return host;
    char* here = getcwd(nullptr, 0);
    if (here == nullptr) return host;
    std::string cwd = here;
    std::free(here);
    if (host == cwd) return ".";
    // The slash check keeps "/a/bc" from being taken as lying below "/a/b".
    if (host.size() > cwd.size() && host.compare(0, cwd.size(), cwd) == 0 && host[cwd.size()] == '/')
        return host.substr(cwd.size() + 1);
    return host;
}

std::string drive_map_match_name(const std::string& dir, const std::string& name) {
    std::string exact = drive_map_usable_path((dir == "/" ? "/" : dir + "/") + name);
    struct stat info;
    // lstat does not follow links, so a link whose target is missing still counts as an exact
    // match.
    if (lstat(exact.c_str(), &info) == 0) return name;
    DIR* listing = opendir(drive_map_usable_path(dir).c_str());
    if (listing == nullptr) return name;
    // Only letter case may differ: names reach here as the host spells them
    // (a directory text read earlier spells what the code page lacks), so
    // two names that merely look alike in code page 437 never meet.
    std::string best;
    while (dirent* entry = readdir(listing)) {
        bool same = strcasecmp(entry->d_name, name.c_str()) == 0;
        // Of several matches the smallest in byte order wins, so the result does not depend on the
        // order of the listing: for "readme", "README" is chosen over "Readme".
        if (same && (best.empty() || best > entry->d_name)) best = entry->d_name;
    }
    closedir(listing);
    return best.empty() ? name : best;
}
