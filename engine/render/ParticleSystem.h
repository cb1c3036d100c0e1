// Billboarded particles: spawned at the object's position at `emissionRate` per second
// (set by the game each frame) or in bursts with Emit(), moved by their start velocity,
// gravity and drag, growing or shrinking and changing colour over their life. Simulated
// on game time (paused with the game), in world space by default (particles stay where
// they were emitted when the object moves on) or in the object's local space.
//
// Every live system is drawn in one draw call of camera-facing quads (the renderer builds
// the quads for each camera) in the transparent queue, alpha or additively blended.
// A seeded random source makes a system's particles the same on every run.
//
// Units: metres, seconds, metres per second; colours RGBA 0..1.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class Mesh;
class Texture;

struct Particle {
    glm::vec3 position{0.0f}; // world space (local space when not simulating in world space)
    glm::vec3 velocity{0.0f};
    float age = 0.0f;      // seconds since emission
    float lifetime = 1.0f; // seconds
    float size = 1.0f;     // start size, metres
    float rotation = 0.0f; // radians about the view axis
    glm::vec4 color{1.0f}; // start colour
};

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other); // a copy gets its own particles and mesh
    ~ParticleSystem() override;

    // --- emission ---
    float emissionRate = 10.0f; // particles per second; 0 stops emitting (live particles run out)
    int maxParticles = 256;     // emission stops while this many are alive
    bool worldSpace = true;
    float shapeRadius = 0.0f;              // spawn points spread in a sphere of this radius, metres
    glm::vec3 direction{0.0f, 1.0f, 0.0f}; // emission direction, object-local
    float spreadAngle = 25.0f;             // half-angle of the emission cone, degrees
    glm::vec3 inheritVelocity{0.0f};       // added to every new particle's velocity (world), m/s

    // --- start values (each drawn between min and max) ---
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f; // seconds
    float startSpeedMin = 1.0f, startSpeedMax = 1.0f;       // m/s along the emission direction
    float startSizeMin = 0.5f, startSizeMax = 0.5f;         // metres
    glm::vec4 startColor{1.0f};
    glm::vec4 startColorAlt{1.0f}; // start colours are picked between these two

    // --- over life (t = age / lifetime, 0..1) ---
    float endSizeFactor = 1.0f;        // size at the end of life, times the start size (linear)
    glm::vec4 colorMid{1.0f};          // colour factor at t = 0.5 ...
    glm::vec4 colorEnd{1.0f, 1, 1, 0}; // ... and at t = 1 (from 1 at t = 0), times the start colour
    glm::vec3 gravity{0.0f};           // m/s²
    float drag = 0.0f;                 // per second: velocity *= exp(-drag * dt)

    // --- drawing ---
    BlendMode blend = BlendMode::Alpha;
    // Built-in "Particle" material with a soft round spot by default; its "_MainTex" and
    // "_Color" may be changed (blend and queue are set from `blend` at each draw).
    std::shared_ptr<Material> material;

    // Seeds the random source (same seed, same particles) and clears the particles.
    void SetSeed(std::uint32_t seed);
    // Spawns `count` particles now (up to maxParticles).
    void Emit(int count);
    // Advances the particles by `seconds` of game time and emits at the rate (Update does
    // this with the clock's delta time).
    void Simulate(float seconds);
    void Clear();

    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Particles emitted since creation (bursts included).
    std::uint64_t emittedCount() const { return m_emitted; }

    // --- used by the renderer ---
    // Fills the quad mesh facing a camera at `cameraPos` with axes `right` and `up` (world,
    // unit). Returns false when there is nothing to draw.
    bool BuildQuads(const glm::vec3& cameraPos, const glm::vec3& right, const glm::vec3& up);
    Mesh& mesh() { return *m_mesh; }
    // World-space sphere around the live particles: centre and radius, metres.
    glm::vec4 boundingSphere() const;
    // The material with blend and queue set from `blend`.
    const Material& drawMaterial();

    // The built-in "Particle" shader: unlit, texture x "_Color" x vertex colour, with fog;
    // "_Additive" 1 fades with fog towards black instead of the fog colour.
    static std::shared_ptr<Shader> DefaultShader();
    // The soft white round spot used as the default particle picture.
    static const std::shared_ptr<Texture>& SoftSpot();
    static const std::vector<ParticleSystem*>& allSystems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    void Spawn();

    std::vector<Particle> m_particles;
    std::shared_ptr<Mesh> m_mesh;
    std::uint32_t m_rng = 0x9E3779B9u;
    float m_emitDebt = 0.0f; // fraction of a particle owed by the rate
    std::uint64_t m_emitted = 0;
    std::vector<std::uint32_t> m_order;
    std::vector<float> m_depth;
};

} // namespace engine
