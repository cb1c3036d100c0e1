// A ribbon laid behind its moving object: while `emitting`, a point is added each time the
// object has moved `minVertexDistance` from the last one; the points stay where they were
// laid (world space) when the object moves on or stops emitting. Each point fades out over
// `time` seconds of game time and is dropped then (time <= 0: points never expire); at most
// `maxSegments` segments are kept, the oldest go first.
//
// The ribbon is `width` metres wide, lying across `normal` (world; up for marks on the
// ground) or, with alignToView, turned to face the camera. One draw call per trail, in the
// transparent queue; colours RGBA 0..1, alpha-blended by default.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class Mesh;

class TrailRenderer : public ComponentT<TrailRenderer> {
public:
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other); // a copy starts with no points of its own
    ~TrailRenderer() override;

    bool emitting = true;
    float time = 5.0f;              // seconds a point lasts (fading out); <= 0 forever
    float width = 0.2f;             // metres
    float minVertexDistance = 0.1f; // metres between laid points
    int maxSegments = 128;
    glm::vec4 color{1.0f};              // colour of a fresh point
    glm::vec4 endColor{1, 1, 1, 0};     // colour of a point at the end of its time
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; // the ribbon lies across this (world)
    float lift = 0.02f;                 // metres along `normal` above the laid points
    bool alignToView = false;
    BlendMode blend = BlendMode::Alpha;
    // Built-in "Particle" material (white texture) by default.
    std::shared_ptr<Material> material;

    struct Point {
        glm::vec3 position; // world
        float age;          // seconds
    };
    const std::vector<Point>& points() const { return m_points; }
    int segmentCount() const { return m_points.size() < 2 ? 0 : static_cast<int>(m_points.size()) - 1; }

    // Lays a point at the object's position now when emitting and far enough from the last.
    void Sample();
    // Ages the points by `seconds` and samples (LateUpdate does this each frame).
    void Advance(float seconds);
    // Lays a point at `worldPosition` regardless of distance (and of `emitting`).
    void AddPoint(const glm::vec3& worldPosition);
    void Clear() { m_points.clear(); }

    // --- used by the renderer ---
    bool BuildRibbon(const glm::vec3& cameraPos);
    Mesh& mesh() { return *m_mesh; }
    glm::vec4 boundingSphere() const;
    const Material& drawMaterial();

    static const std::vector<TrailRenderer*>& allTrails();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Point> m_points;
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace engine
