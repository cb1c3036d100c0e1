/*
 * Builds one tuning record by taking each field from the row of the level that governs it, then
 * scaling some fields by wear. The four rows are read by reference and the result is a fresh
 * record, so the bike's table stays unchanged.
 */
#include "game/ride/BikeTuning.h"

#include <algorithm>
#include <cassert>

namespace {
int Level(int level) {
    assert(level >= 0 && level < BikeIGDB::LevelCount && "upgrade level must lie in 0..5");
    // Where asserts are compiled out, the clamp alone keeps the index inside the table: -1 reads
    // row 0.
    return std::clamp(level, 0, BikeIGDB::LevelCount - 1);
}
} // namespace

BikeUpgrade BikeTuning::Effective(const BikeIGDB& bike, const BikeLevels& levels, float oil, float tyre,
                                  float enginePercentEffect, float tyrePercentEffect) {
    const BikeUpgrade& s = bike.Upgrades[Level(levels.Speed)];
    const BikeUpgrade& t = bike.Upgrades[Level(levels.Torque)];
    const BikeUpgrade& c = bike.Upgrades[Level(levels.Control)];
    const BikeUpgrade& b = bike.Upgrades[Level(levels.Brake)];
    // Linear loss: with an effect of 0.2 and oil at 0.5, mo is 1 - 0.2 × 0.5 = 0.9; full oil gives
    // 1.
    const float mo = 1.0f - enginePercentEffect * (1.0f - oil);
    const float mt = 1.0f - tyrePercentEffect * (1.0f - tyre);

    BikeUpgrade r;
    r.MaxSpeed = s.MaxSpeed;
    r.MaxMotorTorque = t.MaxMotorTorque * mo * TorqueScale;
    r.Ply_MaxSteeringAngle = c.Ply_MaxSteeringAngle * mt;
    r.BrakeTorque = b.BrakeTorque * TorqueScale;
    r.Ply_ForwardStiffness = t.Ply_ForwardStiffness * mt;
    r.Ply_SideStiffness = c.Ply_SideStiffness * mt;
    r.Ply_SkidForw = t.Ply_SkidForw;
    r.Ply_SkidSide = c.Ply_SkidSide;
    r.Ply_MinSteeringAngle = c.Ply_MinSteeringAngle;
    r.Ply_MaxAngleSpeed = c.Ply_MaxAngleSpeed;
    // The AI_ fields are copied without mt, so tyre wear leaves them unchanged.
    r.AI_ForwardStiffness = t.AI_ForwardStiffness;
    r.AI_SideStiffness = c.AI_SideStiffness;
    r.AI_HandlingP = c.AI_HandlingP;
    r.AI_HandlingI = c.AI_HandlingI;
    r.AI_HandlingD = c.AI_HandlingD;
    r.AI_SpeedOnSharpTurn = c.AI_SpeedOnSharpTurn;
    r.AI_WayPointForwardWeight = c.AI_WayPointForwardWeight;
    r.AI_SkidForw = t.AI_SkidForw;
    r.AI_SkidSide = c.AI_SkidSide;
    return r;
}
