// Switches off the track's scenery squares that lie wholly beyond the fog's end from the
// main camera (they would be drawn in the flat fog colour, at the full cost of their
// triangles), and on again as the camera comes near. Without a main camera in the world
// every square stays on.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class MeshRenderer;
}

class SceneryCuller : public engine::ComponentT<SceneryCuller> {
public:
    struct Square {
        engine::MeshRenderer* renderer = nullptr;
        glm::vec3 centre{0.0f}; // world, metres
        float radius = 0.0f;    // of the sphere holding the square's mesh, metres
    };
    std::vector<Square> Squares;
    float FogEnd = 1000.0f; // metres; nothing is switched off when <= 0

    // Applies the rule for a camera at `cameraPos` now (LateUpdate does it each frame).
    void Cull(const glm::vec3& cameraPos);
    int switchedOff() const { return m_off; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void LateUpdate() override;

private:
    int m_off = 0;
};
