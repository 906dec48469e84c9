/*
 * Judges from file names and the environment alone, under a given root, whether playback is
 * possible. The checks go from the environment variable through device nodes to system and then
 * user configuration, and the first hit ends the search.
 */
#include "platform/sound/alsa_presence.h"

#include <cstdlib>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

namespace {

bool exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// A folder holding any entry whose name passes the test; an unreadable
// folder that exists counts as holding one.
template <typename Test>
bool folder_has(const std::string& path, Test test) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return exists(path);
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != ".." && test(name)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool playback_node(std::string_view name) {
    // The prefix test runs first, so back() never sees an empty name. pcmC0D0p passes; pcmC0D0c, a
    // capture node, does not.
    return name.rfind("pcmC", 0) == 0 && name.back() == 'p';
}

}  // namespace

bool alsa_default_may_play(const std::string& root, const char* home, const char* xdg_config) {
    if (std::getenv("ALSA_CONFIG_PATH")) return true;
    if (folder_has(root + "/dev/snd", playback_node)) return true;
    auto any = [](std::string_view) { return true; };
    if (exists(root + "/etc/asound.conf") || folder_has(root + "/etc/alsa/conf.d", any) ||
        folder_has(root + "/usr/share/alsa/alsa.conf.d", any))
        return true;
    if (home && *home && exists(std::string(home) + "/.asoundrc")) return true;
    // An unset or empty xdg_config falls back to .config under home, so a home of /home/u leads to
    // /home/u/.config/alsa/asoundrc.
    std::string config = xdg_config && *xdg_config ? xdg_config : home && *home ? std::string(home) + "/.config" : "";
    return !config.empty() && exists(config + "/alsa/asoundrc");
}
