// The tags over the bikes (name, distance) outlive a race: until the next race hands them
// their bikes, the transform they follow may belong to a scene that is gone. They follow only a
// bike of the race now running.
#pragma once

#include "engine/scene/Transform.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <algorithm>

namespace RaceTag {

inline bool IsBikeOfThisRace(const MissionManager& mission, const engine::Transform* bike) {
    return bike && std::any_of(mission.Bikes.begin(), mission.Bikes.end(),
                               [bike](const Bike* b) { return b && &b->transform() == bike; });
}

} // namespace RaceTag
