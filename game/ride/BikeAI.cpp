/*
 * Gives a computer rider its speed, heading, steering and throttle figures from positions, speeds
 * and gains passed in. No state is kept here, so the caller must hold the smoothed heading and the
 * last error and pass them back on the next step. The heading goes through three Slerp calls, and
 * HeadingError turns it into the signed error that Pid works on.
 */
#include "game/ride/BikeAI.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

float BikeAI::WantedSpeed(float sN, float sP, float dN, float speedKMH) {
    // The weight drops as the speed strays from sN on either side. With sN 60, sP 120, dN 450 and
    // 80 km/h it is 0.5 - 0.2 = 0.3, giving 78 km/h.
    return sN + (sP - sN) * Clamp01(dN / 900.0f - std::fabs(speedKMH - sN) / 100.0f);
}

float BikeAI::BrakingSpeed(float targetKMH, float distM, float decel) {
    if (distM <= 0.0f)
        return targetKMH;
    const float v = targetKMH / 3.6f;
    return std::sqrt(v * v + 2.0f * decel * distM) * 3.6f;
}

float BikeAI::CornerScale(float maxSpeedKMH) {
    if (maxSpeedKMH <= 0.0f)
        return 1.0f;
    const float r = maxSpeedKMH / CornerReferenceKMH;
    return std::pow(r, r < 1.0f ? CornerScalePowerBelow : CornerScalePower);
}

float BikeAI::SteerLimit(float speedKMH) {
    return std::min(3.0f, 3.0f * SteerLimitSpeedKMH / std::max(speedKMH, 1.0f));
}

float BikeAI::ReachFactor(float leadMetres, float raceSeconds) {
    if (raceSeconds >= ReachSeconds || leadMetres <= ReachLeadMetres)
        return 1.0f;
    const float ease = std::min((leadMetres - ReachLeadMetres) / ReachEasePerPercent * 0.01f, ReachMaxEase);
    return 1.0f - ease * (1.0f - std::max(raceSeconds, 0.0f) / ReachSeconds);
}

glm::vec3 BikeAI::Slerp(const glm::vec3& from, const glm::vec3& to, float t) {
    t = Clamp01(t);
    const float la = glm::length(from), lb = glm::length(to);
    // A zero vector has no direction to turn, so the blend is linear. WantedHeading relies on this
    // when the bike stands on the lane point.
    if (la < 1e-6f || lb < 1e-6f)
        return from + (to - from) * t;
    const glm::vec3 a = from / la, b = to / lb;
    const float cosAngle = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float len = la + (lb - la) * t;
    // Nearly parallel vectors have a cross product close to zero, which gives no reliable axis.
    if (cosAngle > 0.9995f) {
        glm::vec3 v = a + (b - a) * t;
        return glm::normalize(v) * len;
    }
    float angle = std::acos(cosAngle);
    glm::vec3 axis;
    if (cosAngle < -0.9995f) {
        // Opposite directions: turn about any axis at right angles (up when possible).
        axis = glm::cross(a, glm::vec3(0, 1, 0));
        if (glm::dot(axis, axis) < 1e-6f)
            axis = glm::cross(a, glm::vec3(1, 0, 0));
        axis = glm::normalize(axis);
    } else {
        axis = glm::normalize(glm::cross(a, b));
    }
    const float phi = angle * t;
    // Rodrigues' rotation of a about axis (a is at right angles to axis).
    glm::vec3 v = a * std::cos(phi) + glm::cross(axis, a) * std::sin(phi);
    return v * len;
}

glm::vec3 BikeAI::WantedHeading(const glm::vec3& newForward, const glm::vec3& bikePos, const glm::vec3& pN,
                                const glm::vec3& pP, const glm::vec3& prevForward,
                                const glm::vec3& nextForward, float wayPointForwardWeight, float delTime) {
    glm::vec3 toNext = pN - bikePos;
    const float len = glm::length(toNext);
    const glm::vec3 d = len < 0.00001f ? glm::vec3(0.0f) : toNext / len;
    const glm::vec3 offN = bikePos - pN, offP = bikePos - pP;
    const float dN = glm::dot(offN, offN), dP = glm::dot(offP, offP);
    // Runs from 0 at pP to 1 at pN. The distances are squared, so a quarter of the way along gives
    // 1 / (9 + 1) = 0.1, not 0.25.
    const float h = dN + dP > 0.0f ? dP / (dN + dP) : 0.0f;
    const glm::vec3 f = Slerp(prevForward, nextForward, h);
    const glm::vec3 goal = Slerp(d, f, h * wayPointForwardWeight);
    return Slerp(newForward, goal, 5.0f * delTime);
}

float BikeAI::HeadingError(const glm::vec3& forward, const glm::vec3& wanted, float botAvoidDir) {
    return forward.z * wanted.x - forward.x * wanted.z + botAvoidDir;
}

float BikeAI::Pid(float P, float I, float D, float e, float ePrev, float delTime) {
    // The integral covers just the last interval, with no running sum to wind up. delTime must be
    // above zero because the D term divides by it.
    return (P * e + I * (e + ePrev) * delTime * 0.5f + D * (e - ePrev) / delTime) * delTime;
}

float BikeAI::Throttle(float bikeAxisHor, float speedOnSharpTurn) {
    return 1.0f + (speedOnSharpTurn - 1.0f) * std::min(std::fabs(bikeAxisHor) * 5.0f, 1.0f);
}
