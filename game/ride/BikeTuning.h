// The effective tuning record of one bike: a BikeUpgrade whose fields come from the
// bike type's per-level records (speed level S, torque T, control C, brake B) scaled
// by the oil and tyre condition. Plain functions, so tests build records without a scene.
#pragma once

#include "game/db/BikeIGDB.h"
#include "game/db/BikeUpgrade.h"

struct BikeLevels {
    int Speed = 0, Torque = 0, Control = 0, Brake = 0; // 0..5 each
};

class BikeTuning {
public:
    // The database's torque and brake units are turned into N·m at the wheel by this factor.
    static constexpr float TorqueScale = 85.0f;

    // oil and tyre: 0 (empty / worn out) .. 1 (full / new). enginePercentEffect and
    // tyrePercentEffect: the share of torque, and of grip and steering, lost when empty.
    // Levels outside 0..5 are a programming error (asserted) and clamped.
    static BikeUpgrade Effective(const BikeIGDB& bike, const BikeLevels& levels, float oil, float tyre,
                                 float enginePercentEffect, float tyrePercentEffect);
};
