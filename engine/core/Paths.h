// The persistent data folder: where preferences, cached downloads and
// screenshots live. A setting: --data-dir or MOTOCIRCUIT_DATA_DIR, by default
// $XDG_DATA_HOME/motocircuit (or ~/.local/share/motocircuit).
#pragma once

#include <filesystem>

namespace engine {

class Paths {
public:
    static std::filesystem::path PersistentDataPath();
    // Overrides the folder (created when missing).
    static void SetPersistentDataPath(const std::filesystem::path& dir);
    // The default as above, ignoring any override.
    static std::filesystem::path DefaultPersistentDataPath();
};

} // namespace engine
