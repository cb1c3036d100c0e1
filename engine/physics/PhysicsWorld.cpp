/*
 * Connects the scene's bodies, colliders and wheels to a Bullet dynamics world, steps it, and
 * answers ray casts from it. Registration just records a component and marks the world dirty;
 * Refresh later works out which body each collider and wheel belongs to and builds the Bullet
 * objects, before a step or a query runs. A step pulls moved transforms and layers in, drives the
 * wheels, runs Bullet, and compares the touching pairs with those of the step before to queue new
 * contacts. DeliverEvents hands that queue to the components afterwards, so handlers run outside
 * the step. User index and user pointer on each Bullet object lead back to the component, and the
 * components hold plain pointers to this world that removal or destruction must clear.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace physics_detail {
// Private state the physics world's helpers read.
struct Access {
    // The position in this list is taken as the child index in the body's compound shape;
    // ColliderOf relies on the two matching.
    static const std::vector<Collider*>& Colliders(const Rigidbody& b) { return b.m_colliders; }
    static glm::vec3 PreStepVelocity(const Rigidbody& b) { return b.m_preStepVelocity; }
    static glm::vec3 PreStepAngularVelocity(const Rigidbody& b) { return b.m_preStepAngularVelocity; }
    static glm::vec3 PreStepCenter(const Rigidbody& b) { return b.m_preStepCenter; }
};
} // namespace physics_detail

namespace {

// Set by the newest world. When that world is destroyed this becomes null, even if an older world
// is still alive.
PhysicsWorld* s_current = nullptr;
std::vector<PhysicsWorld*> s_all; // every live PhysicsWorld, for PhysicsWorld::For

// A contact starts when the surfaces are this close (metres); it lasts while Bullet keeps
// any contact point for the pair (up to its breaking distance), so resting contacts do not
// flicker in and out.
constexpr float kTouchDistance = 0.005f;
// Rays of infinite length are cut here (metres).
constexpr float kMaxRayDistance = 1.0e5f;

// The user index says what type the user pointer has, so it must be read before the cast. A
// collider with its own object, such as a trigger, still answers with the body it is attached to,
// or null when it is static.
Rigidbody* BodyOf(const btCollisionObject* co) {
    switch (co->getUserIndex()) {
    case physics_detail::kKindBody:
        return static_cast<Rigidbody*>(co->getUserPointer());
    case physics_detail::kKindCollider:
        return static_cast<Collider*>(co->getUserPointer())->attachedRigidbody();
    default:
        return nullptr;
    }
}

// The collider behind a Bullet object; `child` is the compound child index for bodies.
Collider* ColliderOf(const btCollisionObject* co, int child) {
    switch (co->getUserIndex()) {
    case physics_detail::kKindBody: {
        const auto& list = physics_detail::Access::Colliders(*static_cast<Rigidbody*>(co->getUserPointer()));
        if (list.empty())
            return nullptr;
        // An index outside the list, such as -1 for a contact that carries no child, falls back to
        // the first collider, so a body with solid colliders still yields one.
        return (child >= 0 && static_cast<std::size_t>(child) < list.size())
                   ? list[static_cast<std::size_t>(child)]
                   : list.front();
    }
    case physics_detail::kKindCollider:
        return static_cast<Collider*>(co->getUserPointer());
    default:
        return nullptr;
    }
}

bool IsTriggerObject(const btCollisionObject* co) {
    return (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Which broadphase pairs Bullet should look at: the layer matrix, nothing against its own
// body, and no pair that cannot move (static against static).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree. With layers 3 and 5, the groups are 8 and 32: the pair
        // passes if the first mask contains 32 and the second contains 8.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const auto* c0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* c1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        Rigidbody* b0 = BodyOf(c0);
        Rigidbody* b1 = BodyOf(c1);
        // Two objects without a body are dropped here, triggers included, so a static trigger does
        // not report static colliders.
        if (!b0 && !b1)
            return false;
        // Neither can be null by now if they are equal, so this means two parts of one body, for
        // example a trigger inside its own car.
        if (b0 == b1)
            return false;
        // Two solid objects need at least one dynamic side. A pair with a trigger skips this test,
        // so a kinematic body still sets off a trigger.
        if (!IsTriggerObject(c0) && !IsTriggerObject(c1))
            return !c0->isStaticOrKinematicObject() || !c1->isStaticOrKinematicObject();
        return true;
    }
};

// Shared ray filter: layer mask, triggers, an ignored body.
struct RayFilter {
    LayerMask mask;
    bool hitTriggers;
    const Rigidbody* ignore;

    // Coarse test per Bullet object, before any shape is tested. The colliders of a compound body
    // can have different layers, so a body is refused here just for being the ignored one, and its
    // layers are left to Accept, which knows the child that was hit.
    bool ObjectMayHit(const btCollisionObject* co) const {
        const int kind = co->getUserIndex();
        if (kind == physics_detail::kKindBody)
            return static_cast<const Rigidbody*>(co->getUserPointer()) != ignore;
        if (kind != physics_detail::kKindCollider)
            return false;
        const auto* c = static_cast<const Collider*>(co->getUserPointer());
        // The null test on ignore matters: static colliders have a null body, so without it a ray
        // that ignores nothing would pass through all of them.
        if (ignore && c->attachedRigidbody() == ignore)
            return false;
        if (c->isTrigger() && !hitTriggers)
            return false;
        return (mask & LayerBit(c->layer())) != 0;
    }
    Collider* Accept(const btCollisionObject* co, const btCollisionWorld::LocalShapeInfo* info) const {
        // For a compound shape Bullet puts the child index in m_triangleIndex; for a mesh it is a
        // triangle number. That is why it is passed on just for bodies, and -1 for a collider with
        // its own object.
        const int child = info ? info->m_triangleIndex : 0;
        Collider* c = ColliderOf(co, co->getUserIndex() == physics_detail::kKindBody ? child : -1);
        if (!c || (c->isTrigger() && !hitTriggers) || (mask & LayerBit(c->layer())) == 0)
            return nullptr;
        return c;
    }
};

// Keeps the nearest accepted hit together with its collider. Bullet shortens the ray to the
// fraction that addSingleResult returns.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    RayFilter filter;
    Collider* collider = nullptr;

    ClosestRay(const btVector3& from, const btVector3& to, const RayFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Accept(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the fraction unchanged leaves the ray at its present length, so a refused
        // collider does not hide what lies behind it.
        if (!c)
            return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Collects one hit per collider. addSingleResult returns m_closestHitFraction without ever
// lowering it, so the ray keeps its full length and Bullet goes on reporting hits behind the
// first.
struct AllRays : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    btVector3 from, to;
    std::vector<RaycastHit>* hits;
    std::vector<float>* fractions;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Accept(r.m_collisionObject, r.m_localShapeInfo);
        if (!c)
            return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        // Depending on the shape, Bullet gives the normal in the object's space or in the world's;
        // the local one is turned by the object's rotation.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
        hit.normal = glm::normalize(ToGlm(normal));
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        // One collider can be hit several times, for example on several triangles of a mesh; its
        // nearest hit replaces the others. hits and fractions run in parallel, so an entry must be
        // written to both at the same index.
        for (std::size_t i = 0; i < hits->size(); ++i) {
            if ((*hits)[i].collider == c) {
                if (r.m_hitFraction < (*fractions)[i]) {
                    (*hits)[i] = hit;
                    (*fractions)[i] = r.m_hitFraction;
                }
                return m_closestHitFraction;
            }
        }
        hits->push_back(hit);
        fractions->push_back(r.m_hitFraction);
        return m_closestHitFraction;
    }
};

using PairKey = std::pair<const Collider*, const Collider*>;

// Orders the two pointers so that a pair has the same key whichever collider Bullet lists first.
PairKey MakeKey(const Collider* a, const Collider* b) {
    return a < b ? PairKey(a, b) : PairKey(b, a);
}

// Velocity of the body's material at a world point: v + w x r, with r measured from the centre of
// mass. Turning at (0, 2, 0) rad/s, a point at r = (3, 0, 0) adds (0, 0, -6) m/s. Static colliders
// count as standing still.
glm::vec3 PreStepVelocityAt(const Collider* c, const glm::vec3& point) {
    const Rigidbody* b = c->attachedRigidbody();
    if (!b)
        return glm::vec3(0.0f);
    return physics_detail::Access::PreStepVelocity(*b) +
           glm::cross(physics_detail::Access::PreStepAngularVelocity(*b),
                      point - physics_detail::Access::PreStepCenter(*b));
}

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four members above. Members are built in declaration order
    // and destroyed in reverse, so it must stay below them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;

    // Contact bookkeeping, reused every step.
    struct Candidate {
        PairKey key;
        // The key is sorted but a and b keep the manifold's order, because Bullet's contact normal
        // points from the second object to the first.
        Collider* a; // on the manifold's first object
        Collider* b;
        const btPersistentManifold* manifold;
        float minDistance;
    };
    std::vector<Candidate> candidates;
    // QueueBeganContacts searches this with a binary search, so whatever edits it must keep the
    // order; erasing elements does.
    std::vector<PairKey> previousPairs; // sorted
    std::vector<PairKey> currentPairs;

    struct Event {
        Collider* a;
        Collider* b;
        bool trigger;
        Collision collision; // as seen from a
    };
    // Filled by steps and emptied by DeliverEvents, so the events of several steps can gather
    // here.
    std::vector<Event> events;
    std::vector<Event> delivering;
    std::vector<float> rayFractions;

    // Every manifold with contacts between two different colliders, sorted by pair and then
    // by the manifold's closest point.
    void CollectCandidates() {
        candidates.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0)
                continue;
            // The child indices of the first point name the colliders for the whole manifold.
            const btManifoldPoint& first = m->getContactPoint(0);
            Collider* a = ColliderOf(m->getBody0(), first.m_index0);
            Collider* b = ColliderOf(m->getBody1(), first.m_index1);
            if (!a || !b || a == b)
                continue;
            // Distances are negative when shapes overlap, so the smallest is the deepest contact.
            float minDistance = first.getDistance();
            for (int k = 1; k < points; ++k)
                minDistance = std::min(minDistance, m->getContactPoint(k).getDistance());
            candidates.push_back({MakeKey(a, b), a, b, m, minDistance});
        }
        // Manifolds of one pair end up next to each other with the closest first, which is what
        // the run loop in QueueBeganContacts depends on.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
            return x.key != y.key ? x.key < y.key : x.minDistance < y.minDistance;
        });
    }

    // The collision as seen from the candidate's first collider: up to four contact points,
    // the normals from b towards a, and the velocities from before the step.
    static Collision CollisionOf(const Candidate& best) {
        Collision col;
        col.collider = best.b;
        col.rigidbody = best.b->attachedRigidbody();
        col.gameObject = &best.b->gameObject();
        const int points = best.manifold->getNumContacts();
        // The contacts array has four places, so further points are cut off.
        col.contactCount = static_cast<std::size_t>(std::min(points, 4));
        for (std::size_t k = 0; k < col.contactCount; ++k) {
            const btManifoldPoint& p = best.manifold->getContactPoint(static_cast<int>(k));
            ContactPoint& cp = col.contacts[k];
            cp.point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = ToGlm(p.m_normalWorldOnB); // from b towards a
            cp.separation = p.getDistance();
            cp.thisCollider = best.a;
            cp.otherCollider = best.b;
        }
        // There is at least one point, since CollectCandidates drops empty manifolds.
        const glm::vec3 at = col.contacts[0].point;
        col.relativeVelocity = PreStepVelocityAt(best.b, at) - PreStepVelocityAt(best.a, at);
        return col;
    }

    // Clears the pointers to a collider that leaves, so no queued event refers to it later. Its
    // pairs are forgotten too: if it comes back while touching something, that counts as a new
    // contact.
    void ForgetCollider(const Collider* c) {
        std::erase_if(previousPairs, [c](const PairKey& k) { return k.first == c || k.second == c; });
        std::erase_if(events, [c](const Event& e) { return e.a == c || e.b == c; });
    }
};

namespace {

// The offset goes through the full transform, scale included, while the resulting Bullet pose
// carries just position and rotation. Scale reaches Bullet through Collider::Shape instead.
btTransform ColliderWorldTransform(Collider& c, const glm::vec3& offset) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(offset), t.rotation());
}

// The nearest Rigidbody at or above `go` that belongs to `physics`.
template <class PW> Rigidbody* FindBody(const GameObject& go, PW* physics, bool (*belongs)(Rigidbody&, PW*)) {
    // Walks from the object up through its parents. A body that is not registered with this world
    // is passed over, so a collider below it attaches to the next registered body further up, or
    // becomes static.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
            if (belongs(*b, physics))
                return b;
    return nullptr;
}

} // namespace

// Bodies, colliders and wheels that are already live can be added in any order, because attachment
// is worked out later in Refresh.
PhysicsWorld::PhysicsWorld(World& world) : m_world(world), m_impl(std::make_unique<Impl>()) {
    for (LayerMask& m : m_layerMasks)
        m = kAllLayers;
    m_impl->world.setGravity(ToBt(m_gravity));
    // Bullet then updates bounding boxes just for active objects in a step. Static objects that
    // move need the explicit updateSingleAabb in TakeInColliders.
    m_impl->world.setForceUpdateAllAabbs(false);
    m_impl->world.getPairCache()->setOverlapFilterCallback(&m_impl->filter);
    s_current = this;
    s_all.push_back(this);
    // Components that became live before this world existed join now.
    for (Rigidbody* b : world.FindObjectsOfType<Rigidbody>())
        if (b->isActiveAndEnabled())
            Add(*b);
    for (Collider* c : world.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled())
            Add(*c);
    for (WheelCollider* w : world.FindObjectsOfType<WheelCollider>())
        if (w->isActiveAndEnabled())
            Add(*w);
}

// The components can outlive this world. Each Bullet object is taken out while the world still
// exists, and the back pointers are cleared so that a later OnDisable or destructor does not call
// into a destroyed world.
PhysicsWorld::~PhysicsWorld() {
    btDiscreteDynamicsWorld& bw = m_impl->world;
    for (Collider* c : m_impl->colliders) {
        if (c->m_object) {
            bw.removeCollisionObject(c->m_object.get());
            c->m_object.reset();
        }
        c->m_physics = nullptr;
        c->m_body = nullptr;
        c->m_childIndex = -1;
    }
    for (Rigidbody* b : m_impl->bodies) {
        if (b->m_inWorld)
            bw.removeRigidBody(b->m_rb.get());
        b->m_inWorld = false;
        b->m_physics = nullptr;
        b->m_colliders.clear();
        b->m_wheels.clear();
        // The child shapes belong to the colliders, so the compound must not keep pointers to
        // them. Taking the last child each time leaves the indices of the others alone.
        while (b->m_compound->getNumChildShapes() > 0)
            b->m_compound->removeChildShapeByIndex(b->m_compound->getNumChildShapes() - 1);
    }
    for (WheelCollider* w : m_impl->wheels) {
        w->m_physics = nullptr;
        w->m_body = nullptr;
    }
    if (s_current == this)
        s_current = nullptr;
    std::erase(s_all, this);
}

PhysicsWorld* PhysicsWorld::Current() {
    return s_current;
}

PhysicsWorld* PhysicsWorld::For(const World& world) {
    // Searches from the newest, so if two physics worlds serve one World the later one answers.
    for (auto it = s_all.rbegin(); it != s_all.rend(); ++it)
        if (&(*it)->world() == &world)
            return *it;
    return nullptr;
}

void PhysicsWorld::Install(MainLoop& loop) {
    // The hooks capture a bare this pointer, so the loop must not run them after this world is
    // destroyed.
    loop.hooks().physicsStep = [this](float dt) { Step(dt); };
    loop.hooks().physicsEvents = [this] { DeliverEvents(); };
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() const {
    return m_impl->world;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    m_gravity = gravity;
    m_impl->world.setGravity(ToBt(gravity)); // every body that uses gravity
}

// --- registration ---

void PhysicsWorld::Add(Collider& c) {
    // Adding twice does nothing. No Bullet object is made here; the next Refresh does that once
    // the parents and bodies are known.
    if (c.m_physics == this)
        return;
    MC_ASSERT(!c.m_physics, "a collider belongs to one PhysicsWorld");
    c.m_physics = this;
    c.m_shapeDirty = true;
    m_impl->colliders.push_back(&c);
    MarkDirty();
}

// DetachShape reads m_body and m_childIndex, so it has to run before they are cleared below.
void PhysicsWorld::Remove(Collider& c) {
    if (c.m_physics != this)
        return;
    // Its shape may be freed before the next step: take it out of the body right away.
    DetachShape(c);
    std::erase(m_impl->colliders, &c);
    m_impl->ForgetCollider(&c);
    c.m_physics = nullptr;
    c.m_body = nullptr;
    c.m_childIndex = -1;
}

// Covers both ways a collider can be present: as its own object, or as a child of its body's
// compound. It stays registered, and MarkDirty makes the next Refresh take it in again with
// whatever shape it has then.
void PhysicsWorld::DetachShape(Collider& c) {
    if (c.m_object) {
        m_impl->world.removeCollisionObject(c.m_object.get());
        c.m_object.reset();
    }
    if (Rigidbody* b = c.m_body; b && c.m_childIndex >= 0) {
        // The collider leaves the list before the rebuild, so that the new compound is made
        // without it.
        std::erase(b->m_colliders, &c);
        b->RebuildShape();
        c.m_childIndex = -1;
    }
    MarkDirty();
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.m_physics == this)
        return;
    MC_ASSERT(!b.m_physics, "a body belongs to one PhysicsWorld");
    b.m_physics = this;
    b.m_massDirty = true;
    m_impl->bodies.push_back(&b);
    MarkDirty();
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b.m_physics != this)
        return;
    if (b.m_inWorld)
        m_impl->world.removeRigidBody(b.m_rb.get());
    b.m_inWorld = false;
    // Goes through all registered colliders and not just b.m_colliders, because triggers and
    // meshes on a kinematic body point to the body without being in its list.
    for (Collider* c : m_impl->colliders) {
        if (c->m_body != &b)
            continue;
        // Its colliders stay, as static ones, from the next step on.
        if (c->m_object) {
            // This object was flagged as kinematic for the body; Refresh makes a new one with
            // static flags.
            m_impl->world.removeCollisionObject(c->m_object.get());
            c->m_object.reset();
        }
        c->m_body = nullptr;
        c->m_childIndex = -1;
        // The collider's contacts start afresh, so one that still touches something as a static
        // collider can report it again.
        m_impl->ForgetCollider(c);
    }
    for (WheelCollider* w : b.m_wheels)
        w->m_body = nullptr;
    b.m_colliders.clear();
    b.m_wheels.clear();
    while (b.m_compound->getNumChildShapes() > 0)
        b.m_compound->removeChildShapeByIndex(b.m_compound->getNumChildShapes() - 1);
    std::erase(m_impl->bodies, &b);
    b.m_physics = nullptr;
    MarkDirty();
}

void PhysicsWorld::Add(WheelCollider& w) {
    if (w.m_physics == this)
        return;
    w.m_physics = this;
    m_impl->wheels.push_back(&w);
    MarkDirty();
}

void PhysicsWorld::Remove(WheelCollider& w) {
    if (w.m_physics != this)
        return;
    // Takes the wheel out at once, since DriveWheels goes through the body's list.
    if (w.m_body)
        std::erase(w.m_body->m_wheels, &w);
    std::erase(m_impl->wheels, &w);
    w.m_physics = nullptr;
    w.m_body = nullptr;
    MarkDirty();
}

// Rebuilds every attachment from scratch instead of tracking single changes. Steps and ray casts
// both call it, and it costs nothing while nothing is dirty.
void PhysicsWorld::Refresh() {
    if (!m_dirty)
        return;
    // Cleared before the work, so that a MarkDirty raised during the rebuild is kept for the next
    // call.
    m_dirty = false;
    btDiscreteDynamicsWorld& bw = m_impl->world;
    // The plus turns the lambda into a plain function pointer, which FindBody's template needs to
    // deduce its type. It is written inside a member function because m_physics is private to the
    // body.
    auto belongs = +[](Rigidbody& b, PhysicsWorld* pw) { return b.m_physics == pw; };

    // The lists are filled again below; without clearing them each rebuild would add every
    // collider and wheel once more.
    for (Rigidbody* b : m_impl->bodies) {
        b->m_colliders.clear();
        b->m_wheels.clear();
    }
    for (WheelCollider* w : m_impl->wheels) {
        w->m_body = FindBody(w->gameObject(), this, belongs);
        if (w->m_body)
            w->m_body->m_wheels.push_back(w);
    }
    for (Collider* c : m_impl->colliders) {
        Rigidbody* b = FindBody(c->gameObject(), this, belongs);
        // The old object goes even if the collider did not change, since its flags depend on the
        // body and on isTrigger, which may have.
        if (c->m_object) {
            bw.removeCollisionObject(c->m_object.get());
            c->m_object.reset();
        }
        c->m_body = b;
        c->m_childIndex = -1;
        // The collider ends up with neither an object nor a child index, so it takes part in
        // nothing until a later rebuild finds the body kinematic or gone.
        if (b && !c->SupportsDynamicBody() && !b->isKinematic()) {
            Log::Error("Collider on '" + c->gameObject().name() + "' is a concave mesh on a moving body '" +
                       b->gameObject().name() + "': it is ignored (make the body kinematic or use boxes)");
            continue;
        }
        // Solid convex colliders become part of the body's compound. What passes this point is
        // static, a trigger, or a concave mesh on a kinematic body.
        if (b && !c->isTrigger() && c->SupportsDynamicBody()) {
            b->m_colliders.push_back(c); // child index set by the body's rebuild
            continue;
        }
        // Static colliders and triggers are objects of their own.
        const Transform& t = c->transform();
        btCollisionShape* shape = c->Shape(t.lossyScale());
        c->m_shapeDirty = false;
        // Without a shape there is no object, and TakeInColliders skips the collider until the
        // next rebuild.
        if (!shape)
            continue;
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        // Stored from a Collider pointer, and it must be cast back from void* to exactly that
        // type, as BodyOf and ColliderOf do.
        object->setUserPointer(c);
        object->setUserIndex(physics_detail::kKindCollider);
        object->setFriction(0.6f);
        int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c->isTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        // The object follows a moving body, so Bullet must not put it to sleep.
        if (b)
            object->setActivationState(DISABLE_DEACTIVATION);
        object->setWorldTransform(ColliderWorldTransform(*c, c->ShapeOffset()));
        // TakeInColliders compares against these values to notice a move or a new scale.
        c->m_cachedPosition = t.position();
        c->m_cachedRotation = t.rotation();
        c->m_cachedScale = t.lossyScale();
        const int layer = c->layer();
        // The group is the single bit of the layer and the mask is that layer's row of the matrix:
        // layer 5 gives group 32.
        bw.addCollisionObject(object.get(), static_cast<int>(LayerBit(layer)),
                              static_cast<int>(collisionMask(layer)));
        // The collider owns the object and Bullet keeps a raw pointer, so each reset of m_object
        // must come after removeCollisionObject.
        c->m_object = std::move(object);
    }
    // Runs last, when each body's collider list is complete.
    for (Rigidbody* b : m_impl->bodies)
        b->RebuildShape();
}

// --- layers ---

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!MC_ASSERT(layerA >= 0 && layerA < kLayerCount && layerB >= 0 && layerB < kLayerCount,
                   "PhysicsWorld::IgnoreLayerCollision: layers lie in 0..31"))
        return;
    // Both rows are written to keep the matrix symmetric. Ignoring layers 2 and 5 clears bit 5 in
    // row 2 and bit 2 in row 5. Objects already in Bullet get the new mask at the next step,
    // through UpdateFilter.
    auto set = [&](int row, int column) {
        LayerMask& m = m_layerMasks[static_cast<std::size_t>(row)];
        m = ignore ? (m & ~LayerBit(column)) : (m | LayerBit(column));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    m_filtersDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return (collisionMask(layerA) & LayerBit(layerB)) == 0;
}

namespace {

// Brings a Bullet object's filter in line with its layer; drops its pairs (and wakes it)
// when it changed.
void UpdateFilter(btCollisionObject& co, LayerMask group, LayerMask mask, btDiscreteDynamicsWorld& bw) {
    btBroadphaseProxy* proxy = co.getBroadphaseHandle();
    if (!proxy)
        return;
    const int g = static_cast<int>(group);
    const int m = static_cast<int>(mask);
    // This runs for the objects in every step, so the early return matters: going on would throw
    // away the pairs, and with them the contacts, each time.
    if (proxy->m_collisionFilterGroup == g && proxy->m_collisionFilterMask == m)
        return;
    proxy->m_collisionFilterGroup = g;
    proxy->m_collisionFilterMask = m;
    // The cached pairs were accepted under the old filter and would otherwise stay in use.
    bw.getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy,
                                                                                         bw.getDispatcher());
    co.activate(true);
}

} // namespace

// --- stepping ---

void PhysicsWorld::Step(float dt) {
    // The order matters: Refresh makes the lists the later stages walk through, wheels act before
    // Bullet integrates, and contacts are read from the manifolds the step has just updated.
    MC_ASSERT(dt > 0.0f, "PhysicsWorld::Step: dt must be above 0");
    Refresh();
    TakeInBodies(dt);
    TakeInColliders();
    DriveWheels(dt);
    // 3. Bullet: one internal step of dt
    m_impl->world.stepSimulation(dt, 0);
    FinishBodies(dt);
    QueueBeganContacts();
    ++m_stepCount;
}

// 1. bodies: teleports, new box sizes, mass, layers
void PhysicsWorld::TakeInBodies(float dt) {
    btDiscreteDynamicsWorld& bw = m_impl->world;
    for (Rigidbody* b : m_impl->bodies) {
        b->PreStep(dt);
        const int layer = b->gameObject().layer();
        if (!b->m_colliders.empty())
            UpdateFilter(*b->m_rb, LayerBit(layer), collisionMask(layer), bw);
    }
}

// 1. static colliders and triggers: moves, new sizes, layers
void PhysicsWorld::TakeInColliders() {
    btDiscreteDynamicsWorld& bw = m_impl->world;
    for (Collider* c : m_impl->colliders) {
        // Solid colliders inside a compound have no object of their own; their body takes care of
        // them.
        btCollisionObject* co = c->m_object.get();
        if (!co)
            continue;
        const Transform& t = c->transform();
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        const glm::vec3 scale = t.lossyScale();
        // An exact comparison with the values last given to Bullet, so the smallest move counts
        // and an object at rest costs no update.
        const bool moved = pos != c->m_cachedPosition || rot != c->m_cachedRotation;
        bool changed = moved;
        if (c->m_shapeDirty || scale != c->m_cachedScale) {
            btCollisionShape* shape = c->Shape(scale);
            // Shape can return the same object resized in place or a different one. In the first
            // case the bounding box update below is enough.
            if (shape && shape != co->getCollisionShape()) {
                // A different shape object: re-add so the broadphase sees it.
                bw.removeCollisionObject(co);
                co->setCollisionShape(shape);
                // The pose is set before the object is added again, because Bullet computes its
                // bounding box on adding.
                co->setWorldTransform(ColliderWorldTransform(*c, c->ShapeOffset()));
                const int layer = c->layer();
                bw.addCollisionObject(co, static_cast<int>(LayerBit(layer)),
                                      static_cast<int>(collisionMask(layer)));
            }
            c->m_shapeDirty = false;
            c->m_cachedScale = scale;
            changed = true;
        }
        if (changed) {
            co->setWorldTransform(ColliderWorldTransform(*c, c->ShapeOffset()));
            co->setInterpolationWorldTransform(co->getWorldTransform());
            c->m_cachedPosition = pos;
            c->m_cachedRotation = rot;
            // Static objects do not get their box refreshed during the step, so without this the
            // broadphase would still find the collider at its old place.
            bw.updateSingleAabb(co);
        }
        const int layer = c->layer();
        // Checked in every step, which also catches a GameObject whose layer was changed.
        UpdateFilter(*co, LayerBit(layer), collisionMask(layer), bw);
    }
    if (m_filtersDirty) {
        m_filtersDirty = false; // every filter was compared above
    }
}

// 2. wheels push their bodies
void PhysicsWorld::DriveWheels(float dt) {
    for (Rigidbody* b : m_impl->bodies) {
        if (b->m_wheels.empty() || b->m_isKinematic)
            continue;
        int grounded = 0;
        // All wheels probe before any of them drives, because Drive takes the number of grounded
        // wheels and the mass shares are worked out in between.
        for (WheelCollider* w : b->m_wheels) {
            w->Probe();
            grounded += w->m_grounded ? 1 : 0;
        }
        ShareMassOverWheels(*b);
        for (WheelCollider* w : b->m_wheels)
            w->Drive(dt, grounded);
    }
}

// Share of the mass on each wheel: the static balance of the wheels about the centre of mass
// (smallest-norm solution of: shares sum to the mass, no moment about the centre of mass along
// the body's right and forward axes).
void PhysicsWorld::ShareMassOverWheels(Rigidbody& b) {
    // Each share is lambda . (1, x, z), where lambda solves (sum of a * aT) * lambda = (mass, 0,
    // 0). Take 1200 kg, x = +-0.8, two wheels at z = 1 and two at z = -2: lambda is about (333.3,
    // 0, 66.7), so the front wheels carry 400 kg each and the rear ones 200 kg. That sums to 1200,
    // and 800 * 1 balances 400 * 2.
    const glm::quat q = b.transform().rotation();
    const glm::quat qi = glm::inverse(q);
    const glm::vec3 com = ToGlm(b.m_rb->getCenterOfMassPosition());
    glm::mat3 aat(0.0f);
    for (WheelCollider* w : b.m_wheels) {
        const glm::vec3 local = qi * (w->m_stepCenter - com);
        const glm::vec3 a(1.0f, local.x, local.z);
        aat += glm::outerProduct(a, a);
    }
    // A small value on the diagonal, scaled to the matrix, keeps it invertible when there are
    // fewer than three wheels or they stand in one line.
    const float eps = 1e-6f * (1.0f + aat[0][0] + aat[1][1] + aat[2][2]);
    aat += glm::mat3(eps);
    const glm::vec3 lambda = glm::inverse(aat) * glm::vec3(b.m_mass, 0.0f, 0.0f);
    float total = 0.0f;
    for (WheelCollider* w : b.m_wheels) {
        const glm::vec3 local = qi * (w->m_stepCenter - com);
        // A centre of mass outside the wheels' footprint gives some wheels a negative share; a
        // wheel cannot pull on the ground, so that becomes zero.
        w->m_sprungMass = std::max(0.0f, glm::dot(lambda, glm::vec3(1.0f, local.x, local.z)));
        total += w->m_sprungMass;
    }
    // Clamping raises the sum above the mass, so the shares are scaled back: 700, 700, 0, 0 for
    // 1200 kg become 600, 600, 0, 0. If nothing is left the mass is split evenly; DriveWheels
    // skips bodies without wheels, so the size is not zero.
    for (WheelCollider* w : b.m_wheels)
        w->m_sprungMass = total > 0.0f ? w->m_sprungMass * b.m_mass / total
                                       : b.m_mass / static_cast<float>(b.m_wheels.size());
}

// 4. locks, limits, drag, transforms
void PhysicsWorld::FinishBodies(float dt) {
    for (Rigidbody* b : m_impl->bodies)
        b->PostStep(dt);
}

// 5. contacts and overlaps that began: the closest manifold of each pair of colliders decides
// whether the pair touches; a pair that touches now and did not in the last step is queued.
void PhysicsWorld::QueueBeganContacts() {
    Impl& im = *m_impl;
    im.CollectCandidates();
    im.currentPairs.clear();
    // Each pass handles one run of candidates with the same key and then jumps to the next run.
    for (std::size_t i = 0; i < im.candidates.size();) {
        const Impl::Candidate& best = im.candidates[i]; // the closest manifold of the pair
        std::size_t j = i + 1;
        while (j < im.candidates.size() && im.candidates[j].key == best.key)
            ++j;
        const bool touching = best.minDistance <= kTouchDistance;
        const bool wasTouching =
            std::binary_search(im.previousPairs.begin(), im.previousPairs.end(), best.key);
        // A pair that has begun stays listed while any contact point is left, even beyond the
        // touch distance. Gaps of 4 mm, 12 mm and 3 mm in successive steps give one event, at the
        // first; a new one needs a step in which the pair had no contact points.
        if (touching || wasTouching)
            im.currentPairs.push_back(best.key);
        if (touching && !wasTouching) {
            Impl::Event e{best.a, best.b, best.a->isTrigger() || best.b->isTrigger(), {}};
            // Trigger handlers receive just the other collider, so no contact data is built for
            // them.
            if (!e.trigger)
                e.collision = Impl::CollisionOf(best);
            im.events.push_back(e);
        }
        i = j;
    }
    std::sort(im.currentPairs.begin(), im.currentPairs.end());
    // The swap keeps both buffers allocated; the old list is cleared at the start of the next
    // call.
    im.previousPairs.swap(im.currentPairs);
}

namespace {

// Calls fn on the live components of the collider's own object, then on those of its body's object
// if that is a different one, so a script on the body hears about colliders on its children.
template <class Fn> void NotifyObjects(Collider& c, Fn&& fn) {
    auto notifyObject = [&](GameObject& go) {
        // The count is read again on each turn, because a handler may add or remove components.
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            Component& comp = go.GetComponentAt(i);
            if (!comp.isActiveAndEnabled())
                continue;
            // Caught per component, so that one failing handler does not keep the others from
            // hearing the event.
            try {
                fn(comp);
            } catch (const std::exception& e) {
                Log::Error(ComponentTypeName(comp) + " on '" + go.name() +
                           "' threw from a physics event: " + e.what());
            } catch (...) {
                Log::Error(ComponentTypeName(comp) + " on '" + go.name() + "' threw from a physics event");
            }
        }
    };
    GameObject& own = c.gameObject();
    notifyObject(own);
    // The body is looked up after the first round of handlers, which may have detached the
    // collider.
    if (Rigidbody* b = c.attachedRigidbody(); b && &b->gameObject() != &own)
        notifyObject(b->gameObject());
}

// The same contact as seen from b: normals and relative velocity change sign and the two colliders
// swap places, while points and separations hold for both sides.
Collision Mirror(const Collision& fromA, Collider& a) {
    Collision m = fromA;
    m.collider = &a;
    m.rigidbody = a.attachedRigidbody();
    m.gameObject = &a.gameObject();
    m.relativeVelocity = -fromA.relativeVelocity;
    for (std::size_t k = 0; k < m.contactCount; ++k) {
        m.contacts[k].normal = -m.contacts[k].normal;
        std::swap(m.contacts[k].thisCollider, m.contacts[k].otherCollider);
    }
    return m;
}

} // namespace

void PhysicsWorld::DeliverEvents() {
    Impl& im = *m_impl;
    im.delivering.clear();
    // The loop works on a swapped-out list, because a handler that disables a collider makes
    // ForgetCollider erase from events. Anything queued meanwhile waits for the next call.
    im.delivering.swap(im.events);
    for (const Impl::Event& e : im.delivering) {
        // A handler may have switched a collider off meanwhile: then it hears nothing more.
        if (e.a->m_physics != this || e.b->m_physics != this)
            continue;
        if (e.trigger) {
            NotifyObjects(*e.a, [&](Component& comp) { comp.OnTriggerEnter(*e.b); });
            // Checked again, since the handlers on the first side may have removed either
            // collider.
            if (e.b->m_physics == this && e.a->m_physics == this)
                NotifyObjects(*e.b, [&](Component& comp) { comp.OnTriggerEnter(*e.a); });
        } else {
            NotifyObjects(*e.a, [&](Component& comp) { comp.OnCollisionEnter(e.collision); });
            if (e.b->m_physics == this && e.a->m_physics == this) {
                const Collision mirrored = Mirror(e.collision, *e.a);
                NotifyObjects(*e.b, [&](Component& comp) { comp.OnCollisionEnter(mirrored); });
            }
        }
    }
    im.delivering.clear();
}

// --- queries ---

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask, RaycastHit& hit, bool hitTriggers, const Rigidbody* ignore) {
    // Lets a ray hit colliders that were added since the last step. A static collider that has
    // just been moved is still found at its old place until a step takes the move in, unless a
    // rebuild was due.
    Refresh();
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too. On every false return hit is left
    // as it was.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f))
        return false;
    const float distance = std::isfinite(maxDistance) ? maxDistance : kMaxRayDistance;
    const glm::vec3 dir = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    ClosestRay cb(from, to, RayFilter{layerMask, hitTriggers, ignore});
    m_impl->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider)
        return false;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // The callback measures along the ray from 0 to 1: a fraction of 0.25 on a 40 m ray is 10 m.
    hit.distance = cb.m_closestHitFraction * distance;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->attachedRigidbody();
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask) {
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, layerMask, ignored);
}

std::size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     LayerMask layerMask, std::vector<RaycastHit>& hits, bool hitTriggers) {
    Refresh();
    // Cleared before the early return, so the caller does not see results of an earlier cast.
    hits.clear();
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f))
        return 0;
    const float distance = std::isfinite(maxDistance) ? maxDistance : kMaxRayDistance;
    const glm::vec3 dir = direction / length;
    AllRays cb;
    cb.filter = RayFilter{layerMask, hitTriggers, nullptr};
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * distance);
    cb.hits = &hits;
    m_impl->rayFractions.clear();
    cb.fractions = &m_impl->rayFractions;
    m_impl->world.rayTest(cb.from, cb.to, cb);
    // Distances must be filled in before the sort, which reorders hits but not the fractions
    // beside them.
    for (std::size_t i = 0; i < hits.size(); ++i)
        hits[i].distance = m_impl->rayFractions[i] * distance;
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits.size();
}

} // namespace engine
