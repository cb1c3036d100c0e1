// The per-bike runtime beside BikeController on every bike object: the bike's identity
// and race state (model, upgrade levels, lap, checkpoint, waypoints, kilometres), the
// effective tuning record built from the database and the profile, and, by driving
// mode, the player's commands, the computer driver (waypoints, avoidance, recovery)
// or the remotely fed pose of an opponent. The player's bike also feeds the race HUD
// (RaceDisplayFeed).
//
// Step work runs in the fixed physics step at three rates (every HighPriorIntrvl,
// LowPriorIntrvl and VLowPriorIntrvl steps); each bike's counter starts at a random
// value 0..99 so that the bikes' slow ticks fall on different steps.
//
// Units: km/h for speeds, metres, seconds; angles in degrees unless named radians.
#pragma once

#include "engine/scene/Component.h"
#include "game/db/BikeUpgrade.h"
#include "game/db/CommonDB.h"
#include "game/profile/ClientBike.h"
#include "game/ride/AI_MODE.h"
#include "game/ride/RaceDisplayFeed.h"
#include "game/ride/RecoveryWatch.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Transform;
}
class BikeController;
class BikeGarage;
class BikeObject;
class GameClient;
class Waypoint;

class Bike : public engine::ComponentT<Bike> {
public:
    std::uint32_t lyrBikes = 0xFFFFFFFFu; // layers the avoidance rays test
    AI_MODE AIMode = AI_MODE::AI;
    std::string Name = "My Name";
    BikeController* BikeControl = nullptr;
    BikeGarage* MyBikeGarage = nullptr;
    float EnginePercentEffect = 0.1f;       // torque lost with empty oil (0.1 = up to 10 %)
    float TyrePercentEffect = 0.2f;         // grip and steering lost with worn tyres
    float AvoidPlayerDistance = 2.0f;       // avoidance ray length, metres
    float AvoidPlayerRayAngle = 20.0f;      // half-spread of the rays, radians (used as given)
    int AvoidPlayerRayCount = 2;            // at least 2
    std::vector<glm::vec3> AvoidPlayerRays; // world end points, recomputed before use
    Waypoint* NextWaypoint = nullptr;
    Waypoint* PrevWaypoint = nullptr;
    int WaypointPosIndex = 0; // this bike's lane
    glm::vec3 NewForward{0.0f, 0.0f, 1.0f};
    float errorFunction = 0.0f;
    float BotAvoidDir = 0.0f;      // -0.2..0.2
    float DesWayPointSpeed = 0.0f; // km/h
    // The computer driver plans its braking at this share of the full brake's deceleration,
    // to be at a waypoint's speed this many metres before it.
    float BrakingDecel = 0.7f, BrakingLead = 10.0f;
    int LapNo = 1;
    int CheckpointNo = 0;
    float Milage = 0.0f; // km driven in this race (signed), written by the controller
    glm::vec3 NextOpPos{0.0f}, PrevOpPos{0.0f};
    glm::quat NextOpRot{1, 0, 0, 0}, PrevOpRot{1, 0, 0, 0};
    float LastPassiveTime = 0.0f, PassiveDelay = 0.0f;
    float RecoveryDuration = 1.0f; // seconds standing still before being put back on track
    float RecoveryTimer = 0.0f;
    float BikeAxisVert = 0.0f;                     // throttle (+) / brake (-), -1..1
    float BikeAxisHor = 0.0f;                      // steering, -1 (left) .. 1 (right)
    engine::Transform* transBikeObjects = nullptr; // holder of the visual models
    std::vector<BikeObject*> BikeObjects;          // by bike UID
    engine::Transform* CamNearOffset = nullptr;
    engine::Transform* CamFarOffset = nullptr;
    engine::Transform* CamStickOffset = nullptr;
    engine::Transform* CamFinishOffset = nullptr;
    int BikeUID = -1;
    int BotLevel = -1;
    BikeUpgrade MyBikeIGDB; // the effective tuning record
    CommonDB::BikeData MyDatabaseBike;
    ClientBike MyClientBike;
    BikeObject* MyBikeObject = nullptr;
    float Speed = 0.0f; // player's bike: smoothed display speed, km/h
    bool UnitInKMH = true;
    int HighPriorIntrvl = 2, LowPriorIntrvl = 5, VLowPriorIntrvl = 10;
    RaceDisplayFeed missionGUI; // the race HUD's values (player's bike)
    CommonDB::MissionData dbMission;
    int Frame = 0;
    int Recoveries = 0; // times Recover() put the bike back (diagnostics)
    // Watches for a bike off the road, below it, turned round or (the player's) standing.
    RecoveryWatch Watch;
    float PlayerStillSeconds = 3.0f;   // the player's bike standing still before it is put back
    float PlayerOffRoadSeconds = 2.0f; // a person-driven bike on the run-off before it is put back
    float AIOffRoadSeconds = 5.0f;     // the computer driver on the run-off
    float RecoveryFadeOut = 0.3f;      // seconds the player's screen darkens before the bike moves
    float RecoveryFadeIn = 0.5f;       // seconds it takes to clear again
    RecoveryWatch::Cause LastRecoveryCause = RecoveryWatch::Cause::None;
    int CorridorSample = -1; // the bike's last place on the baked road

    // (Re)builds the bike as bike type `bikeUID` for `client`. Race bikes: GarageMode
    // false (the mission passes its difficulty); the garage's display bike: GarageMode
    // true, difficulty 0. refreshBikes false keeps sounds, look and inputs (the player's
    // bike handed to the computer driver after the finish).
    void ResetFromDatabase(const GameClient& client, bool GarageMode, bool refreshBikes, int bikeUID,
                           float difficulty);
    void CalcRays();
    // Opponent mode: a remote update of the bike; ignored within 0.1 s of the previous one.
    void SetPassiveTransform(const glm::vec3& finPos, const glm::quat& finRot, const glm::vec3& velocity,
                             float hor, float vert, float steerAngle);
    // Puts the bike at rest on the nearest waypoint, turned as the waypoint, on its own lane
    // or the nearest lane free of other bikes.
    void Recover();
    // Whether the race's player or opponent bike is this one.
    bool PersonDriven() const;
    // Whether this bike feeds the race display: the race's player bike whoever drives it
    // (the autopilot too), or outside a race a bike in player mode.
    bool FeedsDisplay() const;

    // One physics step of `delTime` seconds; FixedUpdate calls it with the fixed step.
    void Step(float delTime);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void FixedUpdate() override;
    // After the frame's physics steps: the walls once more, so that no frame shows a bike
    // beyond them.
    void Update() override;

private:
    void TickHP(float delTime);
    void TickLP(float delTime);
    void TickVLP();
    void Drive(float delTime);
    void KeepInsideBarriers();
    void WatchRecovery(float delTime);
    void StepRecoveryFade(float delTime);
    bool m_fadingOut = false;
    float AvoidanceBias();
    // The fastest wanted speed (km/h) from which the waypoints ahead can still be reached at
    // their own speeds (times scale) braking at BrakingDecel of the bike's full brake, down to
    // speed BrakingLead metres early.
    float BrakingLimit(const glm::vec3& pos, float scale) const;
    // The share of its wanted speed a computer rider keeps to stay in the player's reach early
    // in a race (BikeAI::ReachFactor); 1 for the player, online, or behind the player.
    float ReachFactor() const;
};
