// The persistent data folder: where preferences, cached downloads and
// screenshots live. A setting: --data-dir or MOTOCIRCUIT_DATA_DIR, by default
// $XDG_DATA_HOME/motocircuit (or ~/.local/share/motocircuit).
#pragma once

#include <filesystem>

namespace engine {

class Paths {
public:
    // The override when set, else the default below; the folder is created when missing.
    static std::filesystem::path PersistentDataPath();
    // Overrides the folder (created when missing). An empty path removes the override.
    static void SetPersistentDataPath(const std::filesystem::path& dir);
    // The default as above, ignoring any override: MOTOCIRCUIT_DATA_DIR when set, else
    // $XDG_DATA_HOME/motocircuit (when absolute), else $HOME/.local/share/motocircuit.
    static std::filesystem::path DefaultPersistentDataPath();
};

} // namespace engine
