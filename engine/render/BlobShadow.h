// A soft dark spot on the ground under its GameObject: a textured quad laid on the
// ground point found straight below the object, turned so that its length runs along
// the object's forward direction. Cheap stand-in for real shadows.
//
// The ground comes from `groundProbe` when set (the physics layer casts a ray), else a
// flat ground at height `groundHeight`. No ground within `maxDistance` below: no spot.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Material;

class BlobShadow : public ComponentT<BlobShadow> {
public:
    BlobShadow();

    glm::vec2 size{1.0f, 2.0f}; // metres: width, and length along the object's forward
    float maxDistance = 10.0f;  // metres looked down from the object
    float lift = 0.02f;         // metres above the ground, along its normal
    float groundHeight = 0.0f;  // world Y of the flat ground used without a probe
    // Returns true with the hit point and unit normal of the ground below `origin`
    // (looking along `down` for at most `maxDistance` metres).
    std::function<bool(const glm::vec3& origin, const glm::vec3& down, float maxDistance, glm::vec3& point,
                       glm::vec3& normal)>
        groundProbe;
    // Built-in "BlobShadow" material by default ("_Color", "_MainTex", "_Vangle").
    std::shared_ptr<Material> material;

    // The quad's model matrix for this frame (local XY quad of 1 x 1 m); false when no
    // ground is found.
    bool Project(glm::mat4& model) const;

    static const std::vector<BlobShadow*>& allShadows();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
