// Current drive and directory services (functions 0Eh, 19h, 3Bh, 47h) over
// the drive map. Paths arrive as PC text (code page 437) and directory
// texts leave as PC text; the file system sees host text.
#include <algorithm>

#include "platform/dos/drive_map.h"
#include "platform/machine.h"

uint8_t dos_current_drive() { return static_cast<uint8_t>(drive_map_current()); }

void dos_select_drive(uint8_t drive) { drive_map_select(drive); }

bool dos_current_directory(uint8_t drive, std::string* path) {
    int which = drive == 0 ? drive_map_current() : drive - 1;
    if (drive_map_root(which).empty()) return false;
    std::string text = machine_name_from_host(drive_map_directory(which));
    std::replace(text.begin(), text.end(), '/', '\\');
    *path = text;
    return true;
}

bool dos_change_directory(const char* path) {
    DrivePath target;
    if (!drive_map_resolve(machine_text_to_host(path), &target) || target.drive < 0) return false;
    return drive_map_change_directory(target.drive, target.below);
}
