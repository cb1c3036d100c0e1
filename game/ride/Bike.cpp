#include "game/ride/Bike.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/profile/GameClient.h"
#include "game/ride/BikeAI.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeGarage.h"
#include "game/ride/BikeObject.h"
#include "game/ride/BikeRace.h"
#include "game/ride/BikeTuning.h"
#include "game/ride/CheckPoint.h"
#include "game/state/GameState.h"
#include "game/tracks/PathAI.h"
#include "game/tracks/TrackCorridor.h"
#include "game/tracks/Waypoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Round half to even, as the display's number rounding does.
int RoundEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

std::string D2(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Height above the bike's origin (ground level) from which the avoidance rays leave: the
// middle of the body colliders, so that the rays meet the other bikes' bodies.
constexpr float kAvoidRayHeight = 0.7f;

// A lane point counts as taken when another bike stands within this distance of it, metres.
constexpr float kRecoveryClearance = 4.0f;
// How far past the waypoint a recovered bike is put, metres.
constexpr float kRecoveryLead = 2.0f;
// Race time after the green light during which a slow bike is still starting, not stuck.
constexpr float kStartGraceSeconds = 3.0f;
// Half the width a bike keeps from the road side face of a wall, metres.
constexpr float kBikeHalfWidth = 0.3f;
// Share of the speed along a wall kept when a bike scrapes it, per m/s of speed into it.
constexpr float kScrapeLossPerMS = 0.02f;

// The checkpoints whose trigger a straight move from `from` to `to` passes through forwards,
// from in front of the box to beyond it, in the order the move meets them. A teleport that
// lands inside a trigger is reported by the physics as an entry; one that jumps right across
// it is not.
std::vector<std::pair<float, CheckPoint*>> CheckpointsCrossed(const glm::vec3& from, const glm::vec3& to) {
    std::vector<std::pair<float, CheckPoint*>> crossed;
    if (!PathAI::Me)
        return crossed;
    for (CheckPoint* c : PathAI::Me->CheckPoints) {
        if (!c)
            continue;
        const engine::BoxCollider* box = c->gameObject().GetComponent<engine::BoxCollider>();
        if (!box)
            continue;
        const engine::Transform& tr = c->transform();
        const glm::quat inv = glm::inverse(tr.rotation());
        const glm::vec3 a = inv * (from - tr.position()) - box->center();
        const glm::vec3 b = inv * (to - tr.position()) - box->center();
        const glm::vec3 half = box->size() * 0.5f;
        if (!(a.z < -half.z && b.z > half.z))
            continue;
        const float t = (0.0f - a.z) / (b.z - a.z); // where the move meets the middle of the box
        const glm::vec3 p = a + (b - a) * t;
        if (std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y)
            crossed.emplace_back(t, c);
    }
    std::sort(crossed.begin(), crossed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return crossed;
}

} // namespace

void Bike::Awake() {
    BikeControl = GetComponent<BikeController>();
    MyBikeGarage = GetComponent<BikeGarage>();
    Frame = engine::Random::Range(0, 100);
}

void Bike::RemapReferences(const engine::CloneMap& map) {
    map.Remap(BikeControl);
    map.Remap(MyBikeGarage);
    map.Remap(transBikeObjects);
    for (BikeObject*& o : BikeObjects)
        map.Remap(o);
    map.Remap(CamNearOffset);
    map.Remap(CamFarOffset);
    map.Remap(CamStickOffset);
    map.Remap(CamFinishOffset);
    map.Remap(MyBikeObject);
}

bool Bike::FeedsDisplay() const {
    if (BikeRace::HasMission())
        return BikeRace::IsPlayerBike(this);
    return AIMode == AI_MODE::Player;
}

bool Bike::PersonDriven() const {
    if (BikeRace::HasMission())
        return BikeRace::IsPlayerBike(this) || BikeRace::IsOpponentBike(this);
    // Without a race (tools, tests) the driving mode says who rides.
    return AIMode != AI_MODE::AI;
}

void Bike::ResetFromDatabase(const GameClient& client, bool GarageMode, bool refreshBikes, int bikeUID,
                             float difficulty) {
    // 1. Identity.
    if (bikeUID < 0 || bikeUID >= static_cast<int>(BikeObjects.size()))
        throw std::out_of_range("bike UID " + std::to_string(bikeUID) + " has no model on this bike");
    BikeUID = bikeUID;
    gameObject().SetActive(true);
    if (!BikeControl)
        BikeControl = GetComponent<BikeController>();
    if (!MyBikeGarage)
        MyBikeGarage = GetComponent<BikeGarage>();
    MyDatabaseBike =
        bikeUID < static_cast<int>(CommonDB::Bikes.size()) ? CommonDB::Bikes[bikeUID] : CommonDB::BikeData{};
    MyBikeIGDB = BikeUpgrade{};
    MyClientBike =
        bikeUID < static_cast<int>(client.bikes_data.size()) ? client.bikes_data[bikeUID] : ClientBike{};
    MyBikeObject = BikeObjects[bikeUID];
    if (MyBikeGarage) {
        MyBikeGarage->MyBikeObject = MyBikeObject;
        MyBikeGarage->MyBikeControl = BikeControl;
    }

    // 2. Which parts are shown and which components run.
    if (refreshBikes) {
        for (BikeObject* o : BikeObjects)
            if (o)
                o->gameObject().SetActive(false);
        MyBikeObject->gameObject().SetActive(true);
        if (MyBikeObject->BrakeLightON)
            MyBikeObject->BrakeLightON->SetActive(false);
        if (MyBikeObject->BrakeLightOff)
            MyBikeObject->BrakeLightOff->SetActive(true);
        if (MyBikeGarage)
            MyBikeGarage->SetEnabled(GarageMode);
        if (MyBikeObject->GarageLights)
            MyBikeObject->GarageLights->SetActive(GarageMode);
        if (MyBikeObject->HumanRider)
            MyBikeObject->HumanRider->SetActive(!GarageMode);
        SetEnabled(!GarageMode);
        if (BikeControl)
            BikeControl->SetEnabled(!GarageMode);
        if (BikeControl) {
            BikeControl->Look.GarageLightsOn = GarageMode;
            BikeControl->Look.RiderVisible = !GarageMode;
        }
    }

    // 3./4. The garage stand is placed by the garage; a race bike starts its race state.
    if (!GarageMode) {
        Milage = 0.0f;
        NextWaypoint = PrevWaypoint = nullptr;
        LapNo = 1;
        CheckpointNo = 0;
        const int lanes = PathAI::Me ? std::max(PathAI::Me->WaypointPositionCnt, 1) : 1;
        WaypointPosIndex = engine::Random::Range(0, lanes);
        if (BikeRace::HasMission()) {
            const int uid = BikeRace::MissionUID();
            if (uid >= 0 && uid < static_cast<int>(CommonDB::Missions.size()))
                BotLevel = CommonDB::Missions[uid].BotLevel;
        }
        const BikeIGDB& tables = BikeRace::BikeTables(bikeUID);
        if (PersonDriven()) {
            const BikeLevels levels{MyClientBike.LvSpeed.Get(), MyClientBike.LvTorque.Get(),
                                    MyClientBike.LvControl.Get(), MyClientBike.LvBrake.Get()};
            MyBikeIGDB =
                BikeTuning::Effective(tables, levels, MyClientBike.PrcEngine.Get(),
                                      MyClientBike.PrcTyre.Get(), EnginePercentEffect, TyrePercentEffect);
        } else {
            const int level = std::clamp(BotLevel, 0, BikeIGDB::LevelCount - 1);
            MyBikeIGDB = BikeTuning::Effective(tables, BikeLevels{level, level, level, level}, 1.0f, 1.0f,
                                               EnginePercentEffect, TyrePercentEffect);
        }
        // The driver's smoothed heading starts along the bike.
        NewForward = transform().forward();
        errorFunction = 0.0f;
        BotAvoidDir = 0.0f;
        RecoveryTimer = 0.0f;
        if (refreshBikes) {
            Watch.Reset();
            CorridorSample = -1;
            m_fadingOut = false;
            missionGUI.RecoveryFade = 0.0f;
        }
    }

    // 5. The controller.
    if (BikeControl)
        BikeControl->ResetFromDatabase(MyBikeObject, MyBikeIGDB, refreshBikes, difficulty, GarageMode);

    // 6. The opponent's glide starts where the bike stands.
    NextOpPos = PrevOpPos = transform().position();
    NextOpRot = PrevOpRot = transform().rotation();

    // 7. The race row.
    if (BikeRace::HasMission()) {
        const int uid = BikeRace::MissionUID();
        if (uid >= 0 && uid < static_cast<int>(CommonDB::Missions.size()))
            dbMission = CommonDB::Missions[uid];
    }
}

void Bike::CalcRays() {
    const int count = std::max(AvoidPlayerRayCount, 2);
    AvoidPlayerRays.resize(static_cast<std::size_t>(count));
    const engine::Transform& tr = transform();
    for (int i = 0; i < count; ++i) {
        const float theta = i * 2.0f / (count - 1) * AvoidPlayerRayAngle - AvoidPlayerRayAngle;
        const glm::vec3 local(std::sin(theta) * AvoidPlayerDistance, 0.0f,
                              std::cos(theta) * AvoidPlayerDistance);
        AvoidPlayerRays[static_cast<std::size_t>(i)] = tr.TransformPoint(local);
    }
}

float Bike::AvoidanceBias() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics)
        return 0.0f;
    CalcRays();
    const int count = static_cast<int>(AvoidPlayerRays.size());
    const glm::vec3 lift = transform().up() * kAvoidRayHeight;
    const glm::vec3 origin = transform().position() + lift;
    const engine::Rigidbody* own = BikeControl ? BikeControl->MyRigidBody : nullptr;
    int u = -(count / 2);
    for (int i = 0; i < count; ++i, ++u) {
        if (u == 0)
            ++u;
        const glm::vec3 dir = AvoidPlayerRays[static_cast<std::size_t>(i)] + lift - origin;
        engine::RaycastHit hit;
        if (!physics->Raycast(origin, dir, AvoidPlayerDistance, lyrBikes, hit, false, own))
            continue;
        // The own body is skipped by the cast; any other object counts, with or without a Bike.
        const Bike* other = hit.collider->gameObject().GetComponentInParent<Bike>();
        if (other == this)
            continue;
        return -static_cast<float>(u) / std::max(hit.distance, 0.01f) * 0.1f;
    }
    return 0.0f;
}

void Bike::SetPassiveTransform(const glm::vec3& finPos, const glm::quat& finRot, const glm::vec3& velocity,
                               float hor, float vert, float steerAngle) {
    const float now = static_cast<float>(engine::Time::time());
    PassiveDelay = now - LastPassiveTime;
    LastPassiveTime = now;
    if (PassiveDelay < 0.1f)
        return;
    BikeAxisVert = vert;
    BikeAxisHor = hor;
    if (BikeControl && BikeControl->MyRigidBody)
        BikeControl->MyRigidBody->SetVelocity(velocity);
    if (BikeControl && BikeControl->FrontWheelCollider)
        BikeControl->FrontWheelCollider->steerAngle = steerAngle;
    NextOpPos = finPos;
    NextOpRot = finRot;
}

void Bike::Recover() {
    if (!PathAI::Me)
        return;
    Waypoint* w = PathAI::Me->NearestWaypoint(transform().position());
    if (!w)
        return;
    const glm::quat rot = w->transform().rotation();
    // A little past the waypoint, so that the bike is inside the segment that leaves it and
    // heads for the next lane point; exactly on the lane point it would have nowhere to steer.
    const glm::vec3 lead = rot * glm::vec3(0.0f, 0.0f, kRecoveryLead);
    glm::vec3 pos = w->transform().position() + lead;
    // The bike's own lane at the waypoint, or the nearest lane to it that no other bike stands
    // on: bikes that stall together must not be put on one spot, where they would block each
    // other again. With every lane taken, the one with the most room.
    const std::vector<glm::vec3>& lanes = w->Positions;
    if (!lanes.empty()) {
        std::vector<glm::vec3> others;
        for (const Bike* b : world().FindObjectsOfType<Bike>())
            if (b != this)
                others.push_back(b->transform().position());
        auto room = [&](const glm::vec3& p) {
            float nearest = 1e9f;
            for (const glm::vec3& o : others)
                nearest = std::min(nearest, glm::length(o - p));
            return nearest;
        };
        const int count = static_cast<int>(lanes.size());
        const int own = std::clamp(WaypointPosIndex, 0, count - 1);
        int best = own;
        float bestRoom = -1.0f;
        for (int k = 0; k < 2 * count; ++k) {
            // own, own - 1, own + 1, own - 2, ...
            const int lane = own + ((k % 2 == 0) ? k / 2 : -(k + 1) / 2);
            if (lane < 0 || lane >= count)
                continue;
            const float r = room(lanes[static_cast<std::size_t>(lane)] + lead);
            if (r >= kRecoveryClearance) {
                best = lane;
                break;
            }
            if (r > bestRoom) {
                bestRoom = r;
                best = lane;
            }
        }
        WaypointPosIndex = best;
        pos = lanes[static_cast<std::size_t>(best)] + lead;
    }
    // A bike put back beyond a checkpoint it had not reached yet has covered that stretch:
    // it passes the checkpoint here, or its lap would never count (checkpoints are taken
    // only in order).
    for (const auto& crossed : CheckpointsCrossed(transform().position(), pos))
        crossed.second->OnBikeEnter(*this);
    if (BikeControl && BikeControl->MyRigidBody) {
        engine::Rigidbody& body = *BikeControl->MyRigidBody;
        body.SetPosition(pos);
        body.SetRotation(rot);
        // Put back rolling along the road, no faster than it was going nor than half the
        // waypoint's speed: a crash's speed would throw it off again, a standing start after
        // every slip would cost a rider far more than the slip.
        const float keep = std::min(glm::length(body.velocity()), 0.5f * w->DesSpeed / 3.6f);
        body.SetVelocity(rot * glm::vec3(0.0f, 0.0f, std::max(keep, 0.0f)));
        body.SetAngularVelocity(glm::vec3(0.0f));
    } else {
        transform().SetPositionAndRotation(pos, rot);
    }
    PathAI::Me->NextWaypoint(pos, PrevWaypoint, NextWaypoint);
    NewForward = rot * glm::vec3(0.0f, 0.0f, 1.0f);
    errorFunction = 0.0f;
    BikeAxisHor = 0.0f;
    RecoveryTimer = 0.0f;
    Watch.Reset();
    CorridorSample = -1;
    ++Recoveries;
}

void Bike::KeepInsideBarriers() {
    // The walls' meshes stop a bike at low speed; a fast one covers more than a wall's
    // thickness in one step and would pass through it, so the wall's face is enforced here
    // against the baked road whatever the speed.
    const TrackCorridor* corridor = PathAI::Me ? PathAI::Me->Corridor.get() : nullptr;
    if (!corridor || !BikeControl || !BikeControl->MyRigidBody)
        return;
    engine::Rigidbody& body = *BikeControl->MyRigidBody;
    const glm::vec3 pos = body.position();
    const TrackCorridor::Place place = corridor->Locate(pos, CorridorSample);
    CorridorSample = place.sample;
    if (place.sample < 0 || !place.BarrierOnSide())
        return;
    const float limit = place.EdgeOnSide() - kBikeHalfWidth;
    const float excess = std::fabs(place.lateral) - limit;
    if (excess <= 0.0f)
        return;
    const glm::vec3 out = place.right * (place.lateral < 0.0f ? -1.0f : 1.0f);
    // Back inside, at the height of the road there (a bike on top of a wall comes down).
    glm::vec3 back = pos - out * excess;
    if (place.height > 0.5f)
        back -= place.up * (place.height - 0.5f);
    glm::vec3 v = body.velocity();
    const float into = glm::dot(v, out);
    if (into > 0.0f) {
        v -= out * into;
        v *= std::max(0.0f, 1.0f - kScrapeLossPerMS * into);
    }
    body.SetPosition(back);
    body.SetVelocity(v);
}

void Bike::WatchRecovery(float delTime) {
    const TrackCorridor* corridor = PathAI::Me ? PathAI::Me->Corridor.get() : nullptr;
    if (!corridor || !BikeControl || !BikeControl->MyRigidBody || m_fadingOut)
        return;
    const Game_MODE mode = BikeRace::GameMode();
    const bool racing =
        mode == Game_MODE::MissionAction || (mode == Game_MODE::MissionEnding && AIMode == AI_MODE::AI);
    if (!racing) {
        Watch.Reset();
        return;
    }
    const engine::Rigidbody& body = *BikeControl->MyRigidBody;
    const TrackCorridor::Place place = corridor->Locate(body.position(), CorridorSample);
    CorridorSample = place.sample;
    // Computer bikes standing still follow their own shorter rule (TickHP).
    const bool starting = BikeRace::HasMission() && BikeRace::TotTime() < kStartGraceSeconds;
    const float still = AIMode == AI_MODE::AI || starting ? 0.0f : PlayerStillSeconds;
    // A computer rider running wide on the run-off steers back by itself; it is given longer.
    Watch.OffRoadSeconds = AIMode == AI_MODE::AI ? AIOffRoadSeconds : PlayerOffRoadSeconds;
    const RecoveryWatch::Cause cause =
        Watch.Update(place, body.velocity(), transform().forward(), BikeControl->SpeedKMH, delTime, still);
    if (cause == RecoveryWatch::Cause::None)
        return;
    LastRecoveryCause = cause;
    const bool grounded = cause != RecoveryWatch::Cause::Below && cause != RecoveryWatch::Cause::Outside;
    if (FeedsDisplay() && grounded && RecoveryFadeOut > 0.0f) {
        // The player sees the screen darken first, then the bike is back on the road.
        m_fadingOut = true;
        return;
    }
    Recover();
    if (FeedsDisplay())
        missionGUI.RecoveryFade = 1.0f;
}

void Bike::StepRecoveryFade(float delTime) {
    float& fade = missionGUI.RecoveryFade;
    if (m_fadingOut) {
        fade = std::min(1.0f, fade + delTime / RecoveryFadeOut);
        if (fade >= 1.0f) {
            m_fadingOut = false;
            Recover();
        }
    } else if (fade > 0.0f) {
        fade = std::max(0.0f, fade - delTime / std::max(RecoveryFadeIn, 1e-3f));
    }
}

void Bike::FixedUpdate() {
    Step(engine::Time::fixedDeltaTime());
}

void Bike::Update() {
    if (AIMode != AI_MODE::Opponent && BikeRace::HasMission())
        KeepInsideBarriers();
}

void Bike::Step(float delTime) {
    if (AIMode == AI_MODE::Opponent) {
        engine::Transform& tr = transform();
        const float t = Clamp01(delTime);
        const glm::vec3 pos = tr.position() + (NextOpPos - tr.position()) * t;
        tr.SetPositionAndRotation(pos, glm::slerp(tr.rotation(), NextOpRot, t));
    }
    if (AIMode != AI_MODE::Opponent && BikeRace::HasMission()) {
        KeepInsideBarriers();
        StepRecoveryFade(delTime);
    }
    Frame = (Frame + 1) % 30000;
    if (Frame % HighPriorIntrvl == 0)
        TickHP(delTime * HighPriorIntrvl);
    if (Frame % LowPriorIntrvl == 0)
        TickLP(delTime * LowPriorIntrvl);
    if (Frame % VLowPriorIntrvl == 0)
        TickVLP();
}

void Bike::TickHP(float delTime) {
    if (FeedsDisplay()) {
        const float rpm = BikeControl ? BikeControl->EngineRPM : 0.0f;
        missionGUI.RPM += Clamp01(5.0f * delTime) * (rpm - missionGUI.RPM);
        const int n = std::clamp(RoundEven(missionGUI.RPM / 1.6f * 29.0f), 1, 29);
        missionGUI.fillEngineRPM = "RPM (" + std::to_string(n) + ")";
    }
    if (AIMode == AI_MODE::Player)
        return;
    if (AIMode != AI_MODE::AI)
        return;
    if (BikeRace::GameMode() == Game_MODE::MissionStarting) {
        BikeAxisVert = BikeAxisHor = 0.0f;
        return;
    }
    Drive(delTime);

    // Recovery: standing still for too long puts the bike back on the track. A bike just
    // pulling away from the grid is not stuck.
    const float speed = BikeControl ? BikeControl->SpeedKMH : 0.0f;
    const bool starting = BikeRace::HasMission() && BikeRace::GameMode() == Game_MODE::MissionAction &&
                          BikeRace::TotTime() < kStartGraceSeconds;
    if (speed < 2.0f && !starting) {
        RecoveryTimer += delTime;
        if (RecoveryTimer > RecoveryDuration) {
            Recover();
            RecoveryTimer = 0.0f;
        }
    } else {
        RecoveryTimer = 0.0f;
    }
}

void Bike::Drive(float delTime) {
    if (!NextWaypoint || !PrevWaypoint || !BikeControl)
        return;
    const auto& nextLanes = NextWaypoint->Positions;
    const auto& prevLanes = PrevWaypoint->Positions;
    if (nextLanes.empty() || prevLanes.empty())
        return;
    const engine::Transform& tr = transform();
    const glm::vec3 pos = tr.position();
    const glm::vec3 pN = nextLanes[std::min<std::size_t>(WaypointPosIndex, nextLanes.size() - 1)];
    const glm::vec3 pP = prevLanes[std::min<std::size_t>(WaypointPosIndex, prevLanes.size() - 1)];
    const glm::vec3 offN = pos - pN;
    const float dN = glm::dot(offN, offN);
    const BikeUpgrade& rec = MyBikeIGDB;

    const float scale = BikeAI::CornerScale(rec.MaxSpeed);
    DesWayPointSpeed =
        std::min(BikeAI::WantedSpeed(NextWaypoint->DesSpeed * scale, PrevWaypoint->DesSpeed * scale, dN,
                                     BikeControl->SpeedKMH),
                 BrakingLimit(pos, scale)) *
        ReachFactor();
    NewForward =
        BikeAI::WantedHeading(NewForward, pos, pN, pP, PrevWaypoint->transform().forward(),
                              NextWaypoint->transform().forward(), rec.AI_WayPointForwardWeight, delTime);

    const float b = BikeControl->ExtraEffects ? AvoidanceBias() : 0.0f;
    BotAvoidDir = std::clamp(BotAvoidDir + Clamp01(2.0f * delTime) * (b - BotAvoidDir), -0.2f, 0.2f);

    const float e = BikeAI::HeadingError(tr.forward(), NewForward, BotAvoidDir);
    const float u =
        BikeAI::Pid(rec.AI_HandlingP, rec.AI_HandlingI, rec.AI_HandlingD, e, errorFunction, delTime);
    errorFunction = e;
    const float lim = BikeAI::SteerLimit(BikeControl->SpeedKMH);
    BikeAxisHor += Clamp01(3.0f * delTime) * (std::clamp(u, -lim, lim) - BikeAxisHor);
    BikeAxisVert = BikeAI::Throttle(BikeAxisHor, rec.AI_SpeedOnSharpTurn);
}

float Bike::ReachFactor() const {
    // Early in a campaign race a computer rider far ahead of the player eases off a little, so
    // that the field stays in sight; behind the player, or later, everyone rides free.
    if (!BikeRace::HasMission() || BikeRace::IsOnline() || BikeRace::IsPlayerBike(this) ||
        BikeRace::GameMode() != Game_MODE::MissionAction)
        return 1.0f;
    const Bike* player = BikeRace::PlayerBike();
    const float t = BikeRace::TotTime();
    if (!player || t >= BikeAI::ReachSeconds)
        return 1.0f;
    const int mine = BikeRace::MyPosition(this), theirs = BikeRace::MyPosition(player);
    if (mine <= 0 || theirs <= 0 || mine > theirs)
        return 1.0f;
    return BikeAI::ReachFactor(glm::distance(transform().position(), player->transform().position()), t);
}

float Bike::BrakingLimit(const glm::vec3& pos, float scale) const {
    // The waypoints' speeds only switch within 30 m of a waypoint, too late for a fast bike
    // to brake for a slow corner: every waypoint within braking reach caps the wanted speed
    // at the speed from which this bike's brakes still get down to it there.
    const PathAI* path = NextWaypoint->Path ? NextWaypoint->Path : PathAI::Me;
    if (!path || path->Waypoints.size() < 2 || !BikeControl)
        return 1e9f;
    const float decel = BrakingDecel * BikeControl->BrakingDecel();
    if (decel <= 0.0f)
        return 1e9f;
    const float v = std::max(BikeControl->SpeedKMH, 0.0f) / 3.6f;
    const float reach = v * v / (2.0f * decel) + BrakingLead;
    const std::size_t n = path->Waypoints.size() - 1; // the last entry repeats the first
    std::size_t i = static_cast<std::size_t>(std::clamp(NextWaypoint->Index, 0, static_cast<int>(n) - 1));
    if (path->Waypoints[i] != NextWaypoint) {
        const auto it = std::find(path->Waypoints.begin(), path->Waypoints.end(), NextWaypoint);
        i = it == path->Waypoints.end() ? 0 : static_cast<std::size_t>(it - path->Waypoints.begin()) % n;
    }
    glm::vec3 at = pos;
    float dist = 0.0f, limit = 1e9f;
    for (std::size_t k = 0; k < n && dist <= reach; ++k) {
        const Waypoint* w = path->Waypoints[(i + k) % n];
        if (!w)
            break;
        const glm::vec3 p = w->transform().position();
        dist += glm::distance(at, p);
        at = p;
        limit = std::min(limit, BikeAI::BrakingSpeed(w->DesSpeed * scale, dist - BrakingLead, decel));
    }
    return limit;
}

void Bike::TickLP(float delTime) {
    if (!FeedsDisplay() || !BikeControl)
        return;
    RaceDisplayFeed& f = missionGUI;
    const BikeController& c = *BikeControl;

    Speed += Clamp01(2.0f * delTime) * (c.SpeedKMH - Speed);
    const int shown = RoundEven(Speed * (UnitInKMH ? 1.0f : 0.621f));

    f.RevLights = std::clamp(RoundEven((c.EngineRPM - 0.8f) * 4.0f), 0, f.RevLightCount);
    f.lblKPH = RaceDisplayFeed::FormatN0(std::abs(shown));
    f.lblGearNo = RaceDisplayFeed::GearLabel(c.SpeedKMH, Speed, c.GearNo, c.GearCount,
                                             BikeRace::GameMode() == Game_MODE::MissionStarting);
    f.SteerBarWidth = static_cast<int>(std::fabs(BikeAxisHor) * 63.0f);
    f.SteerBarX = BikeAxisHor < 0.0f ? (BikeAxisHor + 1.0f) * 63.0f : 63.0f;
    f.lblLap = std::to_string(LapNo) + "/" + std::to_string(BikeRace::LapCount());

    float t = BikeRace::TotTime();
    const int position = BikeRace::MyPosition(this);
    if (!BikeRace::IsOnline()) {
        f.lblPosition = std::to_string(position) + "/" + std::to_string(dbMission.BotCnt + 1);
    } else {
        const float r = static_cast<float>(CommonDB::MultiplayerTime) - t;
        bool flash;
        if (r < 0.0f) {
            t = 0.0f;
            flash = true;
        } else {
            t = std::min(static_cast<float>(CommonDB::MultiplayerTime), r);
            flash = t < 30.0f;
        }
        f.lblPosition = std::to_string(position) + "/2";
        f.TimeColorSet = true;
        if (flash) {
            const float q =
                Clamp01((std::sin(static_cast<float>(engine::Time::time()) * 4.0f) + 1.0f) * 0.5f);
            f.TimeColor = glm::vec4(1.0f, 1.0f - q, 1.0f - q, 1.0f);
        } else {
            f.TimeColor = glm::vec4(1.0f);
        }
    }
    int mm = 0, ss = 0, ms = 0;
    RaceDisplayFeed::TimeToMsec(t, mm, ss, ms);
    f.lblTimeMin = D2(mm);
    f.lblTimeSec = D2(ss);
    f.lblTimeMsec = D2(ms);
}

void Bike::TickVLP() {
    // The refresh keeps the last segment where none holds the bike: on the run-off, thrown
    // beside the road or on the outside of a corner between two segments' bands. Logging
    // each of those every refresh only buried the real faults; the recovery watch puts a
    // bike that is really off back.
    if (PathAI::Me)
        PathAI::Me->FindSegment(transform().position(), PrevWaypoint, NextWaypoint);
    if (AIMode != AI_MODE::Opponent && BikeRace::HasMission())
        WatchRecovery(engine::Time::fixedDeltaTime() * static_cast<float>(VLowPriorIntrvl));

    if (!FeedsDisplay())
        return;
    RaceDisplayFeed& f = missionGUI;
    if (!NextWaypoint) {
        f.icnSigns = "";
        return;
    }
    if (glm::dot(transform().forward(), NextWaypoint->transform().forward()) < 0.0f) {
        f.icnSigns = "Sign NoEntry";
        return;
    }
    switch (NextWaypoint->Sign) {
    case Waypoint::SIGN::SharpRight:
        f.icnSigns = "Sign Sharp Turn";
        f.icnSignsFlipped = false;
        break;
    case Waypoint::SIGN::SharpLeft:
        f.icnSigns = "Sign Sharp Turn";
        f.icnSignsFlipped = true;
        break;
    case Waypoint::SIGN::MildRight:
        f.icnSigns = "Sign Mild Turn";
        f.icnSignsFlipped = false;
        break;
    case Waypoint::SIGN::MildLeft:
        f.icnSigns = "Sign Mild Turn";
        f.icnSignsFlipped = true;
        break;
    case Waypoint::SIGN::None:
        f.icnSigns = "";
        break;
    }
}
