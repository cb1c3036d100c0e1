// The game's scenes, built by code: the boot scene "Loading", the scene
// "GUI" with the managers, the garage "Main Base", and the race scenes
// "Level {0}" of the tracks this build contains.
#pragma once

#include <string>

namespace engine {
class World;
}

struct GameSetup {
    // The packaged database document handed to the bootstrap.
    std::string BuiltinDatabase;
    int Version;
    int DebugLevel = 0; // DebugMODE of the game manager, as a number
};

void RegisterGameScenes(engine::World& world, const GameSetup& setup);
