// The meshes of one bike type, made once and shared by every bike of that type: body
// (frame, engine, tank, seat, tail, fairing, swing arm, fenders, the muffler and the unlit
// brake lamp), the steering fork with handlebars, the two wheels (tyre, rim, spokes, brake
// disc), the lit brake lamp, and the rider (suit and helmet in one mesh, textured with
// RiderTexture). A bike is six draw calls, seven while braking. Each mesh is in the local
// space of the bike template's object it hangs on; positions below are model space
// (+Z forward, +Y up, metres).
#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class Mesh;
}

struct BikeObjectDesc;

struct BikeModelMeshes {
    std::shared_ptr<engine::Mesh> body, fork, frontWheel, rearWheel, brakeOn;
    std::shared_ptr<engine::Mesh> rider, headlightGlow, brakeGlow;
    glm::vec3 forkPivot{0.0f};    // steering head, model space
    glm::vec3 steerAxis{0, 1, 0}; // unit, raked back
};

// The shared meshes of bike type `uid` with the layout of `desc`.
const BikeModelMeshes& BikeModelFor(int uid, const BikeObjectDesc& desc);
