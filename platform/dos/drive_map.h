// The drive map: DOS drives A: to Z: as host directories.
//
// Drive numbers here count 0 = A. Texts are host text (UTF-8); the DOS
// services convert to and from code page 437 around them. Each drive keeps
// its own current directory as DOS does, held as the path below the drive's
// root with '/' between host names ("" at the root). On the host the process
// working directory follows the current drive's directory; on the virtual
// machine only the map moves.
#pragma once

#include <string>

constexpr int kDriveCount = 26;

// Maps C: to / and then applies "C=/;D=/mnt/usb" (adds or replaces; "D="
// removes). The current drive is the one whose root holds working_directory
// (longest match), at that directory. False with a reason for a bad list.
bool drive_map_reset(const std::string& drives_text, const std::string& working_directory,
                     bool virtual_machine, std::string* error);

const std::string& drive_map_root(int drive);  // "" when not mapped
bool drive_map_exists(int drive);              // mapped onto a directory that is there
int drive_map_current();
const std::string& drive_map_directory(int drive);

// Root plus a path below it, as an absolute host path.
std::string drive_map_host_path(int drive, const std::string& below);

// Makes drive current (function 0Eh); false when it does not exist.
bool drive_map_select(int drive);

// Sets the drive's current directory when below names a directory there.
bool drive_map_change_directory(int drive, const std::string& below);

// Drive whose root holds the host path (longest match) or -1; fills below.
int drive_map_drive_of(const std::string& host, std::string* below);

struct DrivePath {
    int drive = -1;     // -1: a host path outside every drive
    std::string below;  // below the drive root
    std::string host;   // absolute host path
};

// A DOS path ("C:\DOS", "D:WORK", "..\X", "\TEMP") or a host path ("/etc",
// "sub/dir") resolved against the current directories. Names that exist
// with other letter case are found as DOS finds them. False for a drive
// that is not mapped or a ".." above a drive's root.
bool drive_map_resolve(const std::string& path, DrivePath* out);

// The name in directory dir that equals name without regard to case
// (name itself when it exists as given or nothing matches).
std::string drive_map_match_name(const std::string& dir, const std::string& name);

// A host path the system calls take: one of PATH_MAX bytes or more (a deep
// working directory) is given relative to the process's working directory
// when it lies below it; any other path comes back as it is.
std::string drive_map_usable_path(const std::string& host);
