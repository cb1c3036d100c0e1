// Base of every behaviour attached to a GameObject. The World calls the lifecycle
// methods below; override the ones you need.
//
// Lifecycle (all on the main thread):
//  - Awake: once, when the component first exists on an object that is active in the
//    hierarchy (at AddComponent, or later when the object or its scene becomes active).
//    Called even when the component itself is disabled.
//  - OnEnable / OnDisable: each time the component starts or stops being "live"
//    (enabled and its object active in the hierarchy). OnEnable follows Awake directly.
//  - Start: once, at the next start point of the frame (before the fixed steps, and
//    before Update) after the component first became live. Update, FixedUpdate and
//    LateUpdate are only called on live components whose Start has run.
//  - OnDestroy: when the component or its object is destroyed (end of frame, after
//    OnDisable), only if Awake ran.
// Exceptions thrown from these methods are written to the engine log; the frame goes on.
//
// Copies: derive from ComponentT<Foo> (below) to get Clone() from Foo's copy
// constructor. Engine state (owner, lifecycle flags, timers, routines) is never copied;
// only the enabled flag is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/Routine.h"
#include "engine/scene/Time.h" // components read the clock all the time

namespace engine {

class CloneMap;
class Collider;
class Collision;
class GameObject;
class Transform;
class World;

using InvokeId = std::uint64_t;  // 0 = none
using RoutineId = std::uint64_t; // 0 = none

class Component {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // enabled() and the object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return m_live; }
    // Destroy() was called on this component or its object; it goes at the end of the frame.
    bool destroyPending() const;

    // Shortcut for gameObject().GetComponent<T>() (defined in GameObject.h).
    template <class T> T* GetComponent() const;

    // A new, unattached copy. The default refuses with std::logic_error naming the type.
    virtual std::unique_ptr<Component> Clone() const;
    // Called on a fresh copy made by World::Instantiate, before its Awake: point members
    // that referred into the original tree at the copies (`map.Remap(m_wheel)`).
    virtual void RemapReferences(const CloneMap& map);

    // --- timed calls ---
    // `fn` runs in the routine phase of the first frame where the clock has advanced by
    // `delaySeconds` (game time for Invoke/InvokeRepeating, unscaled for InvokeRealtime).
    // A call that comes due while the object is inactive waits until the object is active
    // again (then runs once). The component's enabled flag does not matter. Calls end with
    // the component (Destroy) or CancelInvoke.
    InvokeId Invoke(std::function<void()> fn, float delaySeconds);
    InvokeId InvokeRealtime(std::function<void()> fn, float delaySeconds);
    // First call after `delaySeconds`, then every `repeatSeconds` (> 0) of game time.
    InvokeId InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(InvokeId id);
    bool IsInvoking() const;

    // --- routines ---
    // Runs `routine` up to its first co_await now, then once per frame in the routine
    // phase. Refused (0 returned, warning logged) when the object is inactive. Routines
    // end when the component is destroyed or its object is deactivated (not when only
    // the component is disabled), or by StopCoroutine/StopAllCoroutines.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // --- physics events (engine/physics), delivered after the physics step to the live
    // components of the objects involved ---
    // A contact of a collider of this object (or of its body) with another began.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // A collider started to overlap a trigger: called on both sides with the other collider.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

protected:
    Component() = default;
    // Copies only the enabled flag: a copy is a new, unattached component.
    Component(const Component& other) : m_enabled(other.m_enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false; // OnEnable delivered without a matching OnDisable
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyPending = false;
    bool m_destroyed = false; // OnDestroy delivered
};

// Human-readable name of a component's dynamic type ("MissionManager").
std::string ComponentTypeName(const Component& c);

// CRTP helper: `class Foo : public engine::ComponentT<Foo>` (or ComponentT<Foo, FooBase>
// to derive from another component) makes Clone() use Foo's copy constructor. A type that
// is not copy-constructible refuses at run time with std::logic_error.
template <class Derived, class Base = Component> class ComponentT : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<Derived>) {
            return std::make_unique<Derived>(static_cast<const Derived&>(*this));
        } else {
            throw std::logic_error(ComponentTypeName(*this) +
                                   " cannot be copied: give it a copy constructor or override Clone()");
        }
    }

protected:
    using Base::Base;
    ComponentT() = default;
    ComponentT(const ComponentT&) = default;
};

} // namespace engine
