/*
 * Turns a position on the track into the pair of waypoints a rider is between. Awake publishes the
 * path through the static pointer and sets the waypoint speeds; Start then closes the list into a
 * loop, which the segment lookup relies on to find the last stretch. NextWaypoint is that lookup
 * plus an error log, while NearestWaypoint ignores segments and compares distances only.
 */
#include "game/tracks/PathAI.h"

#include "game/tracks/StartPositions.h"
#include "game/tracks/Waypoint.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"

#include <cmath>

void PathAI::Awake() {
    Me = this;
    for (Waypoint* w : Waypoints) {
        if (!w)
            continue;
        // The authored DesSpeed is never used: the light class decides.
        w->DesSpeed = CommonDB::GreenLightSpeed;
        if (w->Light == Waypoint::LIGHT::Red)
            w->DesSpeed = CommonDB::RedLightSpeed;
        else if (w->Light == Waypoint::LIGHT::Orange)
            w->DesSpeed = CommonDB::OrangeLightSpeed;
        else if (w->Light == Waypoint::LIGHT::Yellow)
            w->DesSpeed = CommonDB::YellowLightSpeed;
    }
}

void PathAI::Start() {
    // Close the loop: the last segment leads back to the first waypoint.
    if (!Waypoints.empty())
        Waypoints.push_back(Waypoints.front());
}

void PathAI::OnDestroy() {
    // A path destroyed after another has taken over the pointer must not clear it.
    if (Me == this)
        Me = nullptr;
}

void PathAI::RemapReferences(const engine::CloneMap& map) {
    map.Remap(StartPosition);
    // Iterating by reference hands Remap the list's own entries, not copies.
    for (Waypoint*& w : Waypoints)
        map.Remap(w);
    // CheckPoints are listed by the race set-up after the scene is built, never copied.
}

void PathAI::NextWaypoint(const glm::vec3& motoPos, Waypoint*& cur, Waypoint*& nxt) const {
    if (!FindSegment(motoPos, cur, nxt))
        ZorvanDebug::LogError("No WayPoint Detected");
}

bool PathAI::FindSegment(const glm::vec3& motoPos, Waypoint*& cur, Waypoint*& nxt) const {
    const std::size_t count = Waypoints.size();
    if (count < 2)
        return false;
    // Pass 1: at a waypoint.
    const float nearSq = MinDistToWaypoin * MinDistToWaypoin;
    // List order decides, not closeness: the first waypoint in reach wins, and the segment after
    // it is reported even if the point still lies before it. The last entry serves only as an end.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const glm::vec3 d = Waypoints[i]->transform().position() - motoPos;
        if (glm::dot(d, d) < nearSq) {
            cur = Waypoints[i];
            nxt = Waypoints[i + 1];
            return true;
        }
    }
    // Pass 2: between the perpendiculars through both ends and inside the corridor, in the
    // horizontal plane.
    const float halfWidth = PathWidth * 0.5f;
    const float mx = motoPos.x, mz = motoPos.z;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const glm::vec3 p1 = Waypoints[i]->transform().position();
        const glm::vec3 p2 = Waypoints[i + 1]->transform().position();
        if (std::fabs(p2.x - p1.x) < 0.01f)
            ZorvanDebug::LogError("DX Must Not be near zero");
        const float c = (p2.z - p1.z) / (p2.x - p1.x);
        // Each factor changes sign at the perpendicular through one end, so a product of zero or
        // less means between them. For p1 (0, 0), p2 (10, 10) and point (4, 6) in x/z, c is 1 and
        // the factors are 10 and -10; the distance to the line is 2 / sqrt(2), about 1.41.
        const bool between = (mz - p1.z + (mx - p1.x) / c) * (mz - p2.z + (mx - p2.x) / c) <= 0;
        const bool inside = std::fabs(mz - p2.z - (mx - p2.x) * c) / std::sqrt(c * c + 1) <= halfWidth;
        if (between && inside) {
            cur = Waypoints[i];
            nxt = Waypoints[i + 1];
            return true;
        }
    }
    return false;
}

Waypoint* PathAI::NearestWaypoint(const glm::vec3& motoPos) const {
    float best = 10000000.0f;
    Waypoint* nearest = nullptr;
    for (Waypoint* w : Waypoints) {
        const glm::vec3 d = w->transform().position() - motoPos;
        const float sq = glm::dot(d, d);
        // Strictly less, so the repeated first waypoint never replaces its earlier entry.
        if (sq < best) {
            best = sq;
            nearest = w;
        }
    }
    return nearest;
}
