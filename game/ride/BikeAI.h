// The computer driver's arithmetic: wanted speed, wanted heading, avoidance bias, PID
// steering and throttle, as pure functions of their inputs. Bike's TickHP runs them in
// order; keeping them here makes each step testable on its own.
#pragma once

#include <glm/glm.hpp>

class BikeAI {
public:
    // Wanted speed between the previous waypoint's speed sP and the next one's sN, by
    // the squared distance dN (m²) to the next lane point and the current speed (km/h).
    static float WantedSpeed(float sN, float sP, float dN, float speedKMH);

    // New smoothed heading: from `newForward` towards the blend of the direction to the
    // next lane point and the waypoints' own headings, at 5 × delTime.
    static glm::vec3 WantedHeading(const glm::vec3& newForward, const glm::vec3& bikePos, const glm::vec3& pN,
                                   const glm::vec3& pP, const glm::vec3& prevForward,
                                   const glm::vec3& nextForward, float wayPointForwardWeight, float delTime);

    // The fastest speed (km/h) from which a bike braking at decel (m/s²) is down to
    // targetKMH within distM metres: sqrt(target² + 2·decel·dist); targetKMH when distM <= 0.
    static float BrakingSpeed(float targetKMH, float distM, float decel);

    // How a bike's own figures scale the light classes' wanted speeds: top speed over
    // CornerReferenceKMH to the power CornerScalePower at and above the reference, to the
    // power CornerScalePowerBelow under it (1 for a bike of the reference speed). Above, the
    // power is bounded by what the tyres hold; below, a flatter power keeps the first bikes'
    // riders within reach while each class step still gains well over 5 %.
    static float CornerScale(float maxSpeedKMH);
    static constexpr float CornerReferenceKMH = 250.0f;
    static constexpr float CornerScalePower = 0.75f, CornerScalePowerBelow = 0.5f;

    // The largest steering the PID may ask for (before smoothing) at a speed: 3 up to
    // 3 × SteerLimitSpeedKMH, then falling with 1/v. A computer bike steers with its full
    // lock at every speed, and above about 250 km/h the smallest weave of a full-lock PID
    // swung the tail out; the 1/v keeps the yaw the driver can ask for about even.
    static float SteerLimit(float speedKMH);
    static constexpr float SteerLimitSpeedKMH = 30.0f;

    // Keeping the field together early in a race: the share of its wanted speed a computer
    // rider ahead of the player keeps, by how far ahead it is (metres) and the race time. Full
    // speed within ReachLeadMetres; then easing off by 1 % per ReachEasePerPercent metres, at
    // most ReachMaxEase; the easing fades out until ReachSeconds, from when on all ride free.
    static float ReachFactor(float leadMetres, float raceSeconds);
    static constexpr float ReachLeadMetres = 40.0f, ReachEasePerPercent = 25.0f, ReachMaxEase = 0.2f,
                           ReachSeconds = 75.0f;

    // Heading error: positive when `wanted` lies to the right of `forward` (seen from above).
    static float HeadingError(const glm::vec3& forward, const glm::vec3& wanted, float botAvoidDir);

    // PID steering: the raw steering value u (before smoothing) from the error e and the
    // previous error ePrev.
    static float Pid(float P, float I, float D, float e, float ePrev, float delTime);

    // Throttle for a steering value: 1 straight, down to speedOnSharpTurn from a fifth of
    // full steering on.
    static float Throttle(float bikeAxisHor, float speedOnSharpTurn);

    // Spherical interpolation between two directions (unit result; lerp when nearly parallel).
    static glm::vec3 Slerp(const glm::vec3& from, const glm::vec3& to, float t);
};
