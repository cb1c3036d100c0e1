// The physics of one engine::World, on Bullet 3. Made by the game or a test after (or
// before) the World; one is current at a time (Current(), set by the constructor, cleared
// by the destructor). Components (Rigidbody, BoxCollider, MeshCollider, WheelCollider)
// join the current PhysicsWorld when they become live and leave it when they stop.
//
// A step (Step(dt), once per fixed step of the main loop after the components' FixedUpdate):
//   1. new or changed colliders and bodies are taken in; moved transforms teleport bodies
//   2. wheels cast their rays and push their bodies
//   3. Bullet advances by dt (one internal step, no sub-steps)
//   4. locks, angular speed limits and drag are applied; transforms get the new poses
//   5. contacts and trigger overlaps that began in this step are queued
// DeliverEvents() then calls OnCollisionEnter / OnTriggerEnter on every live component of
// the objects involved (the collider's object and, when different, its body's object).
// Install() wires both into the main loop's physicsStep and physicsEvents hooks.
//
// Units: metres, seconds, kg; gravity default (0, -9.81, 0) m/s².
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class MainLoop;
class Rigidbody;
class WheelCollider;
class World;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();
    // The PhysicsWorld made for `world`, or null. Components join the one of their World.
    static PhysicsWorld* For(const World& world);

    // Sets loop.hooks().physicsStep to Step and physicsEvents to DeliverEvents.
    void Install(MainLoop& loop);

    World& world() const { return m_world; }
    glm::vec3 gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& gravity);

    // Advances the simulation by dt seconds (> 0) and queues the events that began.
    void Step(float dt);
    // Delivers the queued events (see above) and clears the queue.
    void DeliverEvents();
    // Steps so far.
    std::uint64_t stepCount() const { return m_stepCount; }

    // The nearest solid collider on a layer of `layerMask` crossed by the ray from `origin`
    // along `direction` (normalised here; a zero direction hits nothing) within maxDistance
    // metres. Triggers are skipped unless hitTriggers; colliders of `ignore` are skipped.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& hit, bool hitTriggers = false, const Rigidbody* ignore = nullptr);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask layerMask = kAllLayers);
    // Every hit along the ray, nearest first (at most one per collider). Returns hits.size().
    std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask, std::vector<RaycastHit>& hits, bool hitTriggers = false);

    // Layer collision matrix (symmetric; everything collides by default). Affects contacts,
    // triggers and wheels, not ray casts (those take a mask).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that `layer` collides with.
    LayerMask collisionMask(int layer) const { return m_layerMasks[static_cast<std::size_t>(layer & 31)]; }

    // The Bullet world, for engine code and benchmarks.
    btDiscreteDynamicsWorld& bulletWorld() const;

private:
    struct Impl; // Bullet objects and bookkeeping

    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);
    void MarkDirty() { m_dirty = true; }
    void DetachShape(Collider& c);
    // Takes in registration changes (attachment of colliders and wheels to bodies).
    void Refresh();
    // The stages of Step, in order (see the top of this file).
    void TakeInBodies(float dt);
    void TakeInColliders();
    void DriveWheels(float dt);
    static void ShareMassOverWheels(Rigidbody& b);
    void FinishBodies(float dt);
    void QueueBeganContacts();

    World& m_world;
    std::unique_ptr<Impl> m_impl;
    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    LayerMask m_layerMasks[32];
    bool m_dirty = true;
    bool m_filtersDirty = false;
    std::uint64_t m_stepCount = 0;
};

} // namespace engine
