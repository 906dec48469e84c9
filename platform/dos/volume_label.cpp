// Volume labels: the label of the file system that a drive's root lies on.
// The host names labelled file systems in /dev/disk/by-label, one link per
// label, with characters such as blanks written as \xHH.
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/dos/dos_file_search.h"
#include "platform/dos/dos_profile.h"
#include "platform/dos/drive_map.h"

namespace {

std::string label_unescape(const std::string& text) {
    std::string label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            std::string hex = text.substr(i + 2, 2);
            char* end = nullptr;
            long value = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                label += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        label += text[i];
    }
    return label;
}

}  // namespace

std::string volume_label(int drive) {
    const DosProfile& profile = dos_profile();
    if (profile.virtual_machine) {
        auto found = profile.labels.find(drive);
        return found == profile.labels.end() ? "" : found->second;
    }
    struct stat root;
    if (stat(drive_map_root(drive).c_str(), &root) != 0) return "";
    const char* links = "/dev/disk/by-label";
    DIR* listing = opendir(links);
    if (listing == nullptr) return "";
    std::string label;
    while (dirent* item = readdir(listing)) {
        std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        struct stat device;
        std::string path = std::string(links) + "/" + name;
        if (stat(path.c_str(), &device) == 0 && S_ISBLK(device.st_mode) && device.st_rdev == root.st_dev) {
            label = label_unescape(name);
            break;
        }
    }
    closedir(listing);
    return label;
}
