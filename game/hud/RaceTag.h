// The tags over the bikes (name, distance) outlive a race: until the next race hands them
// their bikes, the transform they follow may belong to a scene that is gone. They follow only a
// bike of the race now running.
#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIWidget.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <algorithm>

namespace RaceTag {

inline bool IsBikeOfThisRace(const MissionManager& mission, const engine::Transform* bike) {
    return bike && std::any_of(mission.Bikes.begin(), mission.Bikes.end(),
                               [bike](const Bike* b) { return b && &b->transform() == bike; });
}

// Keeps a tag on its bike for this frame: true when `bike` rides in this race (and `camera` is
// the race's follow camera now); otherwise lets go of both and hides the tag.
inline bool Follow(const MissionManager& mission, engine::Transform*& bike, engine::Camera*& camera,
                   engine::UIWidget* widget, engine::Camera* followCamera) {
    if (!IsBikeOfThisRace(mission, bike)) {
        bike = nullptr;
        camera = nullptr;
        if (widget)
            widget->alpha = 0.0f;
        return false;
    }
    camera = followCamera;
    return true;
}

} // namespace RaceTag
