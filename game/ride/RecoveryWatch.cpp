/*
 * Decides from each fed sample whether a bike must be put back. Below and Outside fire at once,
 * while the other causes need their condition to hold unbroken, each on its own timer that drops
 * to zero when the condition ends. Reporting a cause clears all timers, so the next one counts
 * from scratch.
 */
#include "game/ride/RecoveryWatch.h"

#include <cmath>

namespace {

// Faster than this (km/h) a bike's motion, slower its nose, says which way it rides.
constexpr float kMovingKMH = 5.0f;
// Cosine of the angle to the road's direction beyond which a bike rides the wrong way.
constexpr float kWrongWayCos = -0.3f;

} // namespace

void RecoveryWatch::Reset() {
    m_offRoad = m_wrongWay = m_still = 0.0f;
}

RecoveryWatch::Cause RecoveryWatch::Update(const TrackCorridor::Place& place, const glm::vec3& velocity,
                                           const glm::vec3& forward, float speedKMH, float delTime,
                                           float still) {
    // A negative sample returns before the timers are touched, so they keep their values.
    if (place.sample < 0)
        return Cause::None;
    if (place.height < -BelowDepth) {
        Reset();
        return Cause::Below;
    }
    if (std::fabs(place.lateral) > place.EdgeOnSide() + OutsideMargin) {
        Reset();
        return Cause::Outside;
    }

    m_offRoad = place.OnRoad(RoadMargin) ? 0.0f : m_offRoad + delTime;

    glm::vec3 heading = std::fabs(speedKMH) > kMovingKMH ? velocity : forward;
    // Dropping the part along the road's up leaves only motion within the road plane to compare.
    heading -= place.up * glm::dot(heading, place.up);
    const float len = glm::length(heading);
    // The length check avoids dividing by zero, and a heading that short counts as not wrong. A
    // cosine below -0.3 means more than about 107 degrees off the road's direction.
    const bool wrong = len > 1e-4f && glm::dot(heading / len, place.forward) < kWrongWayCos;
    m_wrongWay = wrong ? m_wrongWay + delTime : 0.0f;

    m_still = (still > 0.0f && std::fabs(speedKMH) < 2.0f) ? m_still + delTime : 0.0f;

    Cause cause = Cause::None;
    // The comparison is strict: with delTime 0.5 and a limit of 2 seconds, the fifth bad sample in
    // a row (2.5) triggers.
    if (m_offRoad > OffRoadSeconds)
        cause = Cause::OffRoad;
    else if (m_wrongWay > WrongWaySeconds)
        cause = Cause::WrongWay;
    else if (still > 0.0f && m_still > still)
        cause = Cause::Still;
    if (cause != Cause::None)
        Reset();
    return cause;
}

const char* ToString(RecoveryWatch::Cause cause) {
    switch (cause) {
    case RecoveryWatch::Cause::None:
        return "None";
    case RecoveryWatch::Cause::Below:
        return "Below";
    case RecoveryWatch::Cause::Outside:
        return "Outside";
    case RecoveryWatch::Cause::OffRoad:
        return "OffRoad";
    case RecoveryWatch::Cause::WrongWay:
        return "WrongWay";
    case RecoveryWatch::Cause::Still:
        return "Still";
    }
    return "?";
}
