#include "game/cameras/CameraMath.h"

#include <algorithm>
#include <cmath>

namespace CameraMath {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

float Positive(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

glm::quat FromEuler(const glm::vec3& deg) {
    return glm::angleAxis(deg.y * kDeg, glm::vec3(0, 1, 0)) *
           glm::angleAxis(deg.x * kDeg, glm::vec3(1, 0, 0)) *
           glm::angleAxis(deg.z * kDeg, glm::vec3(0, 0, 1));
}

glm::vec3 ToEuler(const glm::quat& q) {
    // forward = (cos x sin y, -sin x, cos x cos y); right.y = sin z cos x; up.y = cos z cos x.
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const glm::vec3 r = q * glm::vec3(1, 0, 0);
    const glm::vec3 u = q * glm::vec3(0, 1, 0);
    const float x = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float y, z;
    if (std::fabs(f.y) < 0.9999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else { // looking straight up or down: yaw and roll are one; all of it goes to yaw
        y = std::atan2(-r.z, r.x);
        z = 0.0f;
    }
    return {Positive(x / kDeg), Positive(y / kDeg), Positive(z / kDeg)};
}

float SignedLean(float a) {
    if (a >= 360.0f)
        a -= 360.0f;
    if (a >= 180.0f)
        a -= 360.0f;
    return a;
}

float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d <= -180.0f)
        d += 360.0f;
    return d;
}

float StepAngle(float current, float target, float k) {
    return current + Clamp01(k) * DeltaAngle(current, target);
}

float WrapPi(float a) {
    constexpr float pi = 3.14159265358979f;
    a = std::fmod(a + pi, 2.0f * pi);
    if (a < 0.0f)
        a += 2.0f * pi;
    return a - pi;
}

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    if (glm::dot(direction, direction) < 1e-12f)
        return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f) // looking along up: any right will do
        r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: the local axes in world space
    return glm::normalize(glm::quat_cast(m));
}

} // namespace CameraMath
