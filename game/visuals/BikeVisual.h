// The look of one bike, driven each frame from the controller's BikeLook: the models of
// every bike type (one per BikeObject, only the active one shows) with their rider, the
// wheel spin, the fork's steering, the brake light, the smoke, dirt and backfire particle
// systems and the skid and grass marks.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Transform;
class TrailRenderer;
} // namespace engine

namespace engine {
class CloneMap;
}
class Bike;
class BikeObject;
struct BikeLook;

class BikeVisual : public engine::ComponentT<BikeVisual> {
public:
    Bike* MyBike = nullptr;

    // Emitters, children of the bike (world-space particles).
    engine::ParticleSystem* SkidSmoke = nullptr;  // grey smoke at the rear tyre
    engine::ParticleSystem* TireSmoke = nullptr;  // thick white smoke of a long skid
    engine::ParticleSystem* GrassSmoke = nullptr; // green-brown dust off the road
    engine::ParticleSystem* DirtSpray = nullptr;  // clods thrown up behind the rear wheel
    engine::ParticleSystem* Backfire = nullptr;   // flame bursts at the exhaust

    // Applies `look` to the models now (LateUpdate does it with the controller's look each frame):
    // wheel spin, fork steering (`steerDegrees`, positive right), brake and garage lights,
    // rider visibility, suit and helmet, rider hang-off, particle rates and marks.
    void Apply(const BikeLook& look, float deltaTime, float steerDegrees = 0.0f);

    // The visual wheel rotation (degrees about the axle) last applied.
    float frontWheelAngle() const { return m_frontSpin; }
    float rearWheelAngle() const { return m_rearSpin; }

    // Marks laid or left by this bike (a few of each kind, reused oldest first).
    static constexpr int MarkPool = 4;
    engine::TrailRenderer* SkidTrails[MarkPool] = {};
    engine::TrailRenderer* GrassTrails[MarkPool] = {};
    engine::MeshRenderer* ShadowRenderer = nullptr;
    std::vector<engine::MeshRenderer*> GarageBrakeGlows; // one per model
    std::vector<engine::MeshRenderer*> RiderRenderers;   // one per model, suit and helmet together
    std::vector<engine::Transform*> Forks;               // per model, turned by the steering

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void LateUpdate() override;

private:
    // Where model `uid` steers about and seats its rider: fixed per model, looked up once.
    struct ModelFrame {
        glm::vec3 forkPivot{0.0f}, steerAxis{0, 1, 0}, seat{0.0f};
        bool known = false;
    };
    const ModelFrame& Frame(std::size_t uid);
    void Mark(engine::TrailRenderer* const (&pool)[MarkPool], int& next, bool laying, bool& wasLaying,
              const glm::vec3& at);

    float m_frontSpin = 0.0f, m_rearSpin = 0.0f;
    int m_backfires = -1;
    int m_suit = -1, m_helmet = -1;
    int m_nextSkid = 0, m_nextGrass = 0;
    bool m_skidLaying = false, m_grassLaying = false;
    glm::vec3 m_lastPos{0.0f};
    bool m_hasLastPos = false;
    std::vector<ModelFrame> m_frames; // by model uid
};

// Adds the models (one per BikeObject of the bike, with its rider) and a BikeVisual to the
// bike's object. Returns the existing BikeVisual when there is one already.
BikeVisual* AttachBikeVisual(Bike& bike);
