// Free disk space (function 36h) of a drive's file system, 64-bit so that
// no figure is cut to 32 bits. The virtual machine answers BATKIT_FREE
// where it is given.
#include <sys/statvfs.h>

#include "platform/dos/dos_profile.h"
#include "platform/dos/drive_map.h"
#include "platform/machine.h"

bool dos_free_bytes(uint8_t drive, uint64_t* bytes) {
    int which = drive == 0 ? drive_map_current() : drive - 1;
    *bytes = 0;
    if (!drive_map_exists(which)) return false;
    const DosProfile& profile = dos_profile();
    if (auto found = profile.free_by_drive.find(which); found != profile.free_by_drive.end()) {
        *bytes = found->second;
        return true;
    }
    if (profile.free_all) {
        *bytes = *profile.free_all;
        return true;
    }
    struct statvfs info;
    if (statvfs(drive_map_root(which).c_str(), &info) != 0) return false;
    *bytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    return true;
}
