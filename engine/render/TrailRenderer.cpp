/*
 * Records where a moving object has been and turns that path into a ribbon mesh. Each frame
 * LateUpdate passes the clock's step to Advance, which ages the points, drops expired ones and
 * then samples the object's position. BuildRibbon reads the same points, kept oldest first in
 * m_points, and fills the trail's own mesh for the given camera position. Enabling and disabling
 * keep the shared list behind allTrails up to date.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CameraFacingDraw.h"
#include "engine/render/LiveList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

std::shared_ptr<Material> DefaultTrailMaterial() {
    // The particle shader (unlit, vertex colour, fog) with a plain white picture.
    auto m = std::make_shared<Material>(ParticleSystem::DefaultShader(), "Trail");
    m->SetMainTexture(Texture::White());
    return m;
}

} // namespace

TrailRenderer::TrailRenderer() : material(DefaultTrailMaterial()), m_mesh(std::make_shared<Mesh>("Trail")) {}

// The material is cloned so that later changes to one trail's look do not show on the other. The
// mesh is new because BuildRibbon overwrites it.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : ComponentT(other), emitting(other.emitting), time(other.time), width(other.width),
      minVertexDistance(other.minVertexDistance), maxSegments(other.maxSegments), color(other.color),
      endColor(other.endColor), normal(other.normal), lift(other.lift), alignToView(other.alignToView),
      blend(other.blend), material(other.material ? std::make_shared<Material>(*other.material) : nullptr),
      m_mesh(std::make_shared<Mesh>("Trail")) {}

TrailRenderer::~TrailRenderer() {
    // The list holds raw pointers, so the trail must leave it before its memory goes, even if
    // OnDisable has not run.
    LiveList<TrailRenderer>::Remove(this);
}

void TrailRenderer::OnEnable() {
    LiveList<TrailRenderer>::Add(this);
}
void TrailRenderer::OnDisable() {
    LiveList<TrailRenderer>::Remove(this);
}

const std::vector<TrailRenderer*>& TrailRenderer::allTrails() {
    return LiveList<TrailRenderer>::items();
}

void TrailRenderer::AddPoint(const glm::vec3& worldPosition) {
    m_points.push_back({worldPosition, 0.0f});
    // N segments need N + 1 points: 128 keeps 129. A maxSegments of zero or less counts as 1.
    const std::size_t keep = static_cast<std::size_t>(std::max(1, maxSegments)) + 1;
    if (m_points.size() > keep)
        m_points.erase(m_points.begin(),
                       m_points.begin() + static_cast<std::ptrdiff_t>(m_points.size() - keep));
}

void TrailRenderer::Sample() {
    if (!emitting)
        return;
    const glm::vec3 p = transform().position();
    // Measured from the last laid point, not the last frame, so slow movement adds up: at 0.04 m
    // per frame and a spacing of 0.1 m, the third frame lays a point (0.12 m).
    if (m_points.empty() || glm::distance(m_points.back().position, p) >= minVertexDistance)
        AddPoint(p);
}

void TrailRenderer::Advance(float seconds) {
    if (seconds > 0.0f) {
        for (Point& p : m_points)
            p.age += seconds;
        if (time > 0.0f)
            m_points.erase(std::remove_if(m_points.begin(), m_points.end(),
                                          [this](const Point& p) { return p.age >= time; }),
                           m_points.end());
    }
    // Sampling comes after ageing, so a new point begins its first frame at age 0. It also runs
    // when the step is zero.
    Sample();
}

void TrailRenderer::LateUpdate() {
    Advance(world().clock().deltaTime());
}

glm::vec4 TrailRenderer::boundingSphere() const {
    if (m_points.empty())
        return glm::vec4(transform().position(), 0.0f);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Point& p : m_points) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    // Half the box diagonal covers the points; width and lift pad it for the ribbon's edges.
    // Points 4 m apart with the default sizes give 2 + 0.2 + 0.02 = 2.22 m.
    return glm::vec4((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + width + lift);
}

const Material& TrailRenderer::drawMaterial() {
    if (!material)
        material = DefaultTrailMaterial();
    return PrepareCameraFacingMaterial(*material, blend);
}

bool TrailRenderer::BuildRibbon(const glm::vec3& cameraPos) {
    const std::size_t n = m_points.size();
    if (n < 2)
        return false;
    std::vector<glm::vec3> pos(n * 2), nrm(n * 2);
    std::vector<glm::vec2> uv(n * 2);
    std::vector<glm::vec4> col(n * 2);
    const glm::vec3 up = glm::length(normal) > 1e-6f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    float along = 0.0f;
    glm::vec3 lastAcross(1, 0, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p = m_points[i].position;
        // The direction at a point runs from its previous to its next neighbour, which smooths
        // corners; the end points stand in for their missing neighbour.
        const glm::vec3 a = m_points[i > 0 ? i - 1 : 0].position;
        const glm::vec3 b = m_points[i + 1 < n ? i + 1 : n - 1].position;
        glm::vec3 dir = b - a;
        const glm::vec3 face = alignToView ? glm::normalize(cameraPos - p) : up;
        glm::vec3 across = glm::cross(face, dir);
        // The cross product vanishes when the path runs along the facing direction or the
        // neighbours coincide; the previous side direction is then reused.
        if (glm::length(across) > 1e-6f)
            lastAcross = glm::normalize(across);
        across = lastAcross * (0.5f * width);
        const glm::vec3 base = alignToView ? p : p + up * lift;
        if (i > 0)
            along += glm::distance(p, m_points[i - 1].position);
        // Age 2 s of 5 s gives 0.4, so 40% of the way to endColor.
        const float f = time > 0.0f ? std::clamp(m_points[i].age / time, 0.0f, 1.0f) : 0.0f;
        const glm::vec4 c = glm::mix(color, endColor, f);
        pos[i * 2] = base - across;
        pos[i * 2 + 1] = base + across;
        // Texture v counts ribbon widths, so 1 m of a 0.2 m wide trail spans 5 repeats.
        uv[i * 2] = {0.0f, along / std::max(width, 1e-3f)};
        uv[i * 2 + 1] = {1.0f, along / std::max(width, 1e-3f)};
        col[i * 2] = col[i * 2 + 1] = c;
        nrm[i * 2] = nrm[i * 2 + 1] = face;
    }
    std::vector<std::uint32_t> idx;
    idx.reserve((n - 1) * 6);
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t v = i * 2;
        // Two triangles per segment share an edge: segment 1 gives 2, 4, 3 and 3, 4, 5.
        idx.insert(idx.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
    }
    UploadCameraFacingMesh(*m_mesh, std::move(pos), std::move(nrm), std::move(uv), std::move(col),
                           std::move(idx));
    return true;
}

} // namespace engine
