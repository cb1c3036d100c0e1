// Marks a top-level manager object of the game, with its kind. The game
// manager finds every one of them at start and decides which come alive when.
#pragma once

#include "engine/scene/Component.h"

class MainObject : public engine::ComponentT<MainObject> {
public:
    enum class KIND {
        Generic = 0,
        ServerManager = 1,
        GameManager = 2,
        UIManager = 3,
        MissionManager = 4,
        StrikeTimeParent = 5,
    };

    MainObject() = default;
    explicit MainObject(KIND kind) : MyKind(kind) {}

    KIND MyKind = KIND::Generic;
};
