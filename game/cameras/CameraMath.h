// Euler angles in the scene's convention and the angle steps the cameras share.
//
// A rotation's Euler angles (degrees) apply Z (roll) first, then X (pitch), then Y (yaw):
// q = yaw(Y) * pitch(X) * roll(Z), as the bike's model holder is turned. Read back, each
// angle is in 0..360.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace CameraMath {

glm::quat FromEuler(const glm::vec3& degrees);
// X, Y and Z in 0..360 (pitch valid within -90..90).
glm::vec3 ToEuler(const glm::quat& rotation);
// An angle brought into (-180, 180]: 360 off once when >= 360, then once more when >= 180
// (as a lean read from 0..360 is taken).
float SignedLean(float degrees);
// The shorter signed difference target - current, in (-180, 180] degrees.
float DeltaAngle(float current, float target);
// `current` moved by the share `k` (0..1) of the shorter way to `target`, degrees.
float StepAngle(float current, float target, float k);
// Radians wrapped into -pi..pi.
float WrapPi(float radians);
// clamp(x, 0, 1)
float Clamp01(float x);
// A rotation whose forward (+Z) points along `direction` with up near +Y; identity for a
// zero direction.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));

} // namespace CameraMath
