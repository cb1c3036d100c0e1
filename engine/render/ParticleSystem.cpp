/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Update steps the
 * simulation by the clock's delta time: Simulate moves and ages particles, removes the expired
 * ones, then emits new ones through Emit and Spawn. For drawing, BuildQuads reads that list and
 * refills the system's own mesh for one camera, while drawMaterial supplies the material.
 * Particles stay in the space chosen by worldSpace, and both boundingSphere and BuildQuads convert
 * local ones to world space. Randomness comes from a generator held by each system, so a seed
 * makes a run repeatable.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraFacingDraw.h"
#include "engine/render/LiveList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Unlit, vertex colour times the picture; fog fades alpha-blended particles towards the fog
// colour and additive ones towards nothing (adding fog colour would glow in the distance).
const char* const kParticleFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Additive;
void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
    float vis = FogVisibility(v_WorldPos);
    if (_Additive > 0.5)
        o_Color = vec4(c.rgb * vis, c.a);
    else
        o_Color = vec4(mix(u_FogColor.rgb, c.rgb, vis), c.a);
}
)";

// Tint over a life t of 0..1: white at birth, mid at 0.5, end at 1. At t = 0.25 it is halfway
// between white and mid. Starting from white leaves a newborn particle its own colour.
glm::vec4 OverLife(float t, const glm::vec4& mid, const glm::vec4& end) {
    if (t < 0.5f)
        return glm::mix(glm::vec4(1.0f), mid, t * 2.0f);
    return glm::mix(mid, end, (t - 0.5f) * 2.0f);
}

} // namespace

std::shared_ptr<Shader> ParticleSystem::DefaultShader() {
    // The shader is registered below, so later calls find it here instead of building it again.
    if (auto s = Shader::Find("Particle"))
        return s;
    RenderState state;
    state.blend = BlendMode::Alpha;
    state.cull = CullMode::Off;
    // Particles are still depth tested as the state says, but writing depth would let the
    // transparent edge of one quad hide those drawn after it.
    state.depthWrite = false;
    state.renderQueue = RenderQueue::Transparent;
    // The version directive has to open the source, and the fog code comes before the body that
    // calls FogVisibility.
    auto s = Shader::Create("Particle", Shader::StandardVertexSource(),
                            std::string("#version 300 es\nprecision highp float;\n") +
                                Shader::FogFunctionSource() + kParticleFragment,
                            state);
    s->SetDefaultVector("_Color", glm::vec4(1.0f));
    s->SetDefaultVector("_MainTex_ST", glm::vec4(1, 1, 0, 0));
    s->SetDefaultTexture("_MainTex", ParticleSystem::SoftSpot());
    Shader::Register(s);
    return s;
}

ParticleSystem::ParticleSystem() : m_mesh(std::make_shared<Mesh>("Particles")) {
    material = std::make_shared<Material>(DefaultShader(), "Particle");
}

// Copies the settings but no live particles or emission remainder. Material and mesh are separate
// objects, so restyling the copy or rebuilding its quads leaves the original alone. The generator
// state is copied too, so both continue with the same random sequence until one is reseeded.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentT(other), emissionRate(other.emissionRate), maxParticles(other.maxParticles),
      worldSpace(other.worldSpace), shapeRadius(other.shapeRadius), direction(other.direction),
      spreadAngle(other.spreadAngle), inheritVelocity(other.inheritVelocity),
      startLifetimeMin(other.startLifetimeMin), startLifetimeMax(other.startLifetimeMax),
      startSpeedMin(other.startSpeedMin), startSpeedMax(other.startSpeedMax),
      startSizeMin(other.startSizeMin), startSizeMax(other.startSizeMax), startColor(other.startColor),
      startColorAlt(other.startColorAlt), endSizeFactor(other.endSizeFactor), colorMid(other.colorMid),
      colorEnd(other.colorEnd), gravity(other.gravity), drag(other.drag), blend(other.blend),
      material(other.material ? std::make_shared<Material>(*other.material) : nullptr),
      m_mesh(std::make_shared<Mesh>("Particles")), m_rng(other.m_rng) {}

ParticleSystem::~ParticleSystem() {
    // Harmless if OnDisable has already run, as removing an absent entry changes nothing;
    // otherwise the list would keep a dangling pointer.
    LiveList<ParticleSystem>::Remove(this);
}

void ParticleSystem::OnEnable() {
    LiveList<ParticleSystem>::Add(this);
}
void ParticleSystem::OnDisable() {
    LiveList<ParticleSystem>::Remove(this);
}

const std::vector<ParticleSystem*>& ParticleSystem::allSystems() {
    return LiveList<ParticleSystem>::items();
}

const std::shared_ptr<Texture>& ParticleSystem::SoftSpot() {
    // Built once, on the first call, and shared by all later callers.
    static const std::shared_ptr<Texture> spot = [] {
        constexpr int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Samples at pixel centres mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives
                // 0.96875, so the spot is symmetric.
                const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                std::uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Smoothstep gives a soft centre and rim: a = 0.5 gives 0.5, stored as 128. Colour
                // stays white even where alpha is 0, so filtering brings in no dark fringe.
                p[3] = static_cast<std::uint8_t>(std::lround(255.0f * a * a * (3.0f - 2.0f * a)));
            }
        auto t = Texture::FromRGBA(n, n, std::move(px), "SoftSpot");
        t->wrap = TextureWrap::Clamp;
        return t;
    }();
    return spot;
}

void ParticleSystem::SetSeed(std::uint32_t seed) {
    // Xorshift can't leave zero, so a zero seed is replaced by a fixed non-zero one. The remainder
    // and the particles are dropped too, so that a run depends on the seed and not on what came
    // before.
    m_rng = seed ? seed : 0x9E3779B9u;
    m_emitDebt = 0.0f;
    Clear();
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every platform.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The largest result
    // is 16777215/16777216, so 1 is not reached.
    return static_cast<float>(m_rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

// Appends one particle without checking maxParticles; Emit does that. The number and order of the
// Random01 calls decide what a seed produces, so adding or moving one changes existing effects.
void ParticleSystem::Spawn() {
    Particle p;
    const Transform& t = transform();
    // A direction inside the cone around `direction`.
    const glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    // The helper must not be parallel to the axis, or the cross product would be zero and could
    // not be normalised. An axis close to vertical therefore uses X.
    const glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 v = glm::cross(axis, u);
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    // Picking the cosine evenly, rather than the angle, spreads directions evenly over the cone's
    // cap instead of crowding them at the axis. A spread of 0 gives exactly the axis, 90 a half
    // sphere (cosine 0..1) and 180 the full sphere.
    const float cz = 1.0f - Random01() * (1.0f - cosMax);
    // The max guards the square root against a tiny negative from rounding.
    const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    const float phi = Random01() * 6.2831853f;
    glm::vec3 dir = axis * cz + (u * std::cos(phi) + v * std::sin(phi)) * sz;
    glm::vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
        const glm::vec3 d(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
        offset = d * shapeRadius;
    }
    const float speed = glm::mix(startSpeedMin, startSpeedMax, Random01());
    // World-space particles take on the transform now and then move independently of it. Local
    // ones get it when drawn, so they follow the object, and inheritVelocity is not applied to
    // them.
    if (worldSpace) {
        p.position = t.TransformPoint(offset);
        p.velocity = t.rotation() * dir * speed + inheritVelocity;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // The lower limit keeps the division by lifetime in BuildQuads away from zero.
    p.lifetime = std::max(0.01f, glm::mix(startLifetimeMin, startLifetimeMax, Random01()));
    p.size = glm::mix(startSizeMin, startSizeMax, Random01());
    p.rotation = Random01() * 6.2831853f;
    p.color = glm::mix(startColor, startColorAlt, Random01());
    m_particles.push_back(p);
    ++m_emitted;
}

void ParticleSystem::Emit(int count) {
    // Stops at maxParticles; the rest of the request is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i)
        Spawn();
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f)
        return;
    // Exponential damping does not depend on the frame rate: two steps of half the length multiply
    // to the same factor as one full step.
    const float damp = drag > 0.0f ? std::exp(-drag * seconds) : 1.0f;
    for (Particle& p : m_particles) {
        p.age += seconds;
        // Velocity is updated before position, so the move uses the new speed. Gravity acts in the
        // particles' own space, which turns with the object when worldSpace is off.
        p.velocity = p.velocity * damp + gravity * seconds;
        p.position += p.velocity * seconds;
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());
    // Emission follows ageing and removal, so new particles start at age 0 and can use places
    // freed in this step.
    if (emissionRate > 0.0f) {
        m_emitDebt += emissionRate * seconds;
        const int n = static_cast<int>(m_emitDebt);
        // Carries the fraction over so that low rates still emit: rate 10 over 0.25 s gives 2.5,
        // so 2 now and 0.5 kept. Particles refused by a full system are not owed later.
        m_emitDebt -= static_cast<float>(n);
        Emit(n);
    } else {
        m_emitDebt = 0.0f;
    }
}

void ParticleSystem::Update() {
    Simulate(world().clock().deltaTime());
}

glm::vec4 ParticleSystem::boundingSphere() const {
    if (m_particles.empty())
        return glm::vec4(transform().position(), 0.0f);
    // Starts inside out so that the first particle sets both corners; the empty case has already
    // returned.
    glm::vec3 lo(1e30f), hi(-1e30f);
    float big = 0.0f;
    for (const Particle& p : m_particles) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        // Uses the larger of start and end size. A quad's corner is about 0.71 of its size from
        // its centre, so the full size leaves a margin at any rotation.
        big = std::max(big, p.size * std::max(1.0f, endSizeFactor));
    }
    glm::vec3 c = (lo + hi) * 0.5f;
    float r = glm::length(hi - lo) * 0.5f + big;
    if (!worldSpace) {
        const Transform& t = transform();
        c = t.TransformPoint(c);
        const glm::vec3 s = t.lossyScale();
        r *= std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    }
    return glm::vec4(c, r);
}

const Material& ParticleSystem::drawMaterial() {
    // The material can be cleared from outside, or be null in a copy, so the default is recreated
    // on demand.
    if (!material)
        material = std::make_shared<Material>(DefaultShader(), "Particle");
    return PrepareCameraFacingMaterial(*material, blend);
}

// Rebuilds the mesh for one camera, so each view needs its own call before drawing. Returns false
// with the mesh untouched when there is nothing to draw.
bool ParticleSystem::BuildQuads(const glm::vec3& cameraPos, const glm::vec3& right, const glm::vec3& up) {
    const std::size_t n = m_particles.size();
    if (n == 0)
        return false;
    const glm::mat4 toWorld = worldSpace ? glm::mat4(1.0f) : transform().localToWorldMatrix();
    // Back to front within the system, so that alpha blending layers correctly.
    m_order.resize(n);
    m_depth.resize(n);
    std::iota(m_order.begin(), m_order.end(), 0u);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 w = glm::vec3(toWorld * glm::vec4(m_particles[i].position, 1.0f));
        // Squared distance sorts the same as distance and saves the root.
        m_depth[i] = glm::dot(w - cameraPos, w - cameraPos);
    }
    // Sorts indices, leaving the particles in place: depths 4, 25, 9 give the order 1, 2, 0.
    // Additive blending sums to the same result in any order, so it skips the sort.
    if (blend != BlendMode::Additive)
        std::sort(m_order.begin(), m_order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return m_depth[a] > m_depth[b]; });
    std::vector<glm::vec3> pos(n * 4), nrm(n * 4);
    std::vector<glm::vec2> uv(n * 4);
    std::vector<glm::vec4> col(n * 4);
    std::vector<std::uint32_t> idx(n * 6);
    const glm::vec3 facing = glm::normalize(glm::cross(right, up));
    for (std::size_t k = 0; k < n; ++k) {
        const Particle& p = m_particles[m_order[k]];
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Half the side, as corners lie on both sides of the centre. Size 0.2 with endSizeFactor
        // 0.5 shrinks from 0.1 at birth to 0.05 at the end.
        const float half = 0.5f * p.size * glm::mix(1.0f, endSizeFactor, t);
        const glm::vec4 c = p.color * OverLife(t, colorMid, colorEnd);
        const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        const float cr = std::cos(p.rotation), sr = std::sin(p.rotation);
        // Turns the camera's right and up axes by the particle's rotation within the view plane,
        // so the quad spins but keeps facing the camera.
        const glm::vec3 ax = (right * cr + up * sr) * half;
        const glm::vec3 ay = (up * cr - right * sr) * half;
        const std::size_t b = k * 4;
        pos[b + 0] = w - ax - ay;
        pos[b + 1] = w - ax + ay;
        pos[b + 2] = w + ax + ay;
        pos[b + 3] = w + ax - ay;
        uv[b + 0] = {0, 0};
        uv[b + 1] = {0, 1};
        uv[b + 2] = {1, 1};
        uv[b + 3] = {1, 0};
        for (int j = 0; j < 4; ++j) {
            col[b + j] = c;
            nrm[b + j] = -facing;
        }
        const std::uint32_t v = static_cast<std::uint32_t>(b);
        const std::size_t i = k * 6;
        // Two clockwise triangles share the diagonal from corner 0 to corner 2. The quad at k = 2
        // has vertices 8 to 11 and indices 8, 9, 10, 8, 10, 11.
        idx[i + 0] = v;
        idx[i + 1] = v + 1;
        idx[i + 2] = v + 2;
        idx[i + 3] = v;
        idx[i + 4] = v + 2;
        idx[i + 5] = v + 3;
    }
    UploadCameraFacingMesh(*m_mesh, std::move(pos), std::move(nrm), std::move(uv), std::move(col),
                           std::move(idx));
    return true;
}

} // namespace engine
