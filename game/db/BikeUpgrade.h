// One upgrade level of one bike: the ride tuning the physics controller and
// the computer driver read. A new record holds the built-in values; the
// database's per-bike section overwrites all 19 fields.
#pragma once

#include <string_view>

class BikeUpgrade {
public:
    float MaxSpeed = 200;                  // top speed, km/h
    float MaxMotorTorque = 20;             // engine torque at the rear wheel
    float Ply_MaxSteeringAngle = 15;       // player: steering lock at standstill, degrees
    float BrakeTorque = 15;                // brake torque per wheel
    float Ply_ForwardStiffness = 2.5f;     // player: tyre grip along the wheel
    float Ply_SideStiffness = 2;           // player: tyre grip across the wheel
    float Ply_SkidForw = 0.1f;             // player: forward slip at which a skid shows
    float Ply_SkidSide = 0.05f;            // player: sideways slip at which a skid shows
    float Ply_MinSteeringAngle = 1;        // player: steering lock at top speed, degrees
    float Ply_MaxAngleSpeed = 100;         // player: steering rate, degrees per second
    float AI_ForwardStiffness = 2.5f;      // computer: tyre grip along the wheel
    float AI_SideStiffness = 2;            // computer: tyre grip across the wheel
    float AI_HandlingP = 10;               // computer: steering controller, proportional gain
    float AI_HandlingI = 5;                // computer: steering controller, integral gain
    float AI_HandlingD = 5;                // computer: steering controller, derivative gain
    float AI_SpeedOnSharpTurn = 0.5f;      // computer: share of top speed kept in sharp turns
    float AI_WayPointForwardWeight = 0.2f; // computer: look-ahead weight of the next waypoint
    float AI_SkidForw = 0.1f;              // computer: forward skid threshold
    float AI_SkidSide = 0.05f;             // computer: sideways skid threshold

    // The fields in the row order of a per-bike section (0 = MaxSpeed … 18 = AI_SkidSide).
    static constexpr int FieldCount = 19;
    float& Field(int row);
    float Field(int row) const;
    static std::string_view FieldName(int row);
};
