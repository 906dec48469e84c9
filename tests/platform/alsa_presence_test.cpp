// Whether ALSA's default device could play, worked out from a made-up
// system root: alsa-lib is left unloaded only where nothing could play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/sound/alsa_presence.h"

namespace fs = std::filesystem;

// Each row builds its own small tree of files and asks about that tree, so the answer never
// depends on the sound setup of the machine running the test.
TEST(AlsaPresence, OnlyAMachineWithNoNodeAndNoConfigurationHasNoDevice) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // made under the root ("dir/" = a folder)
        bool may_play;
    };
    const Case cases[] = {
        {"nothing at all", {}, false},
        {"only the mixer's node", {"dev/snd/controlC0", "dev/snd/timer"}, false},
        {"a capture node only", {"dev/snd/pcmC0D0c"}, false},
        {"empty conf.d folders", {"etc/alsa/conf.d/", "usr/share/alsa/alsa.conf.d/"}, false},
        {"a playback node", {"dev/snd/controlC0", "dev/snd/pcmC0D0p"}, true},
        {"a system configuration", {"etc/asound.conf"}, true},
        {"a sound server's plugin", {"usr/share/alsa/alsa.conf.d/50-pipewire.conf"}, true},
        {"a local plugin", {"etc/alsa/conf.d/99-local.conf"}, true},
        {"the user's file", {"home/.asoundrc"}, true},
        {"the user's file under .config", {"home/.config/alsa/asoundrc"}, true},
    };
    ::unsetenv("ALSA_CONFIG_PATH");
    for (const Case& c : cases) {
        // The process id in the name keeps test programs running at the same time out of each
        // other's tree.
        fs::path root = fs::temp_directory_path() / ("batkit-alsa-" + std::to_string(::getpid()));
        // A run that stopped early may have left files under the same name, and one stray node
        // could turn a false case true.
        fs::remove_all(root);
        // The home folder exists in every row, so an empty one must not count as a configuration.
        fs::create_directories(root / "home");
        for (const std::string& file : c.files) {
            fs::path path = root / file;
            if (file.back() == '/') {
                fs::create_directories(path);
                continue;
            }
            fs::create_directories(path.parent_path());
            // The temporary stream creates the file and closes it at the end of the statement; the
            // file stays empty, so the expected answer rests on its path alone.
            std::ofstream(path) << "";
        }
        std::string home = (root / "home").string();
        EXPECT_EQ(alsa_default_may_play(root.string(), home.c_str(), nullptr), c.may_play) << c.what;
        fs::remove_all(root);
    }
}

// Both calls see the same empty root and differ only in the variable, so the change from true to
// false comes from the variable alone. It has to be unset before the second call.
TEST(AlsaPresence, AConfigurationPathInTheEnvironmentLeavesItToAlsa) {
    fs::path root = fs::temp_directory_path() / ("batkit-alsa-env-" + std::to_string(::getpid()));
    fs::create_directories(root);
    ::setenv("ALSA_CONFIG_PATH", "/somewhere/alsa.conf", 1);
    EXPECT_TRUE(alsa_default_may_play(root.string(), nullptr, nullptr));
    ::unsetenv("ALSA_CONFIG_PATH");
    EXPECT_FALSE(alsa_default_may_play(root.string(), nullptr, nullptr));
    fs::remove_all(root);
}
