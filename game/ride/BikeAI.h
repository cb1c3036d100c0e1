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
