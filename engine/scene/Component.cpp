/*
 * Passes a component's enabled changes, timed calls and routines on to the World of its object,
 * whose scheduler holds the pending work. Everything goes through m_gameObject, which is null
 * until the component is attached. Starting a timer or routine asserts that it is set, while
 * cancelling, stopping and querying without an object do nothing or report false.
 */
#include "engine/scene/Component.h"

#include "engine/core/Assert.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

std::string ComponentTypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // With a null buffer the demangler allocates the result with malloc, so it is copied into the
    // string and then released with free, not delete. On failure the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

World& Component::world() const {
    return m_gameObject->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    // Stored before Sync so that the World sees the new value. An unattached component just keeps
    // the flag.
    m_enabled = enabled;
    if (m_gameObject)
        m_gameObject->world().Sync(*this);
}

bool Component::destroyPending() const {
    // An object marked for destruction makes its components pending too, even if their own flag is
    // unset.
    return m_destroyPending || (m_gameObject && m_gameObject->destroyPending());
}

std::unique_ptr<Component> Component::Clone() const {
    throw std::logic_error(ComponentTypeName(*this) +
                           " cannot be copied: derive it from engine::ComponentT<...> or override Clone()");
}

void Component::RemapReferences(const CloneMap&) {}

InvokeId Component::Invoke(std::function<void()> fn, float delaySeconds) {
    MC_ASSERT(m_gameObject, "Invoke() needs the component to be attached (call it from Awake or later)");
    return world().scheduler().AddInvoke(*this, std::move(fn), delaySeconds, 0.0, false);
}

InvokeId Component::InvokeRealtime(std::function<void()> fn, float delaySeconds) {
    MC_ASSERT(m_gameObject, "InvokeRealtime() needs the component to be attached");
    return world().scheduler().AddInvoke(*this, std::move(fn), delaySeconds, 0.0, true);
}

InvokeId Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    MC_ASSERT(m_gameObject, "InvokeRepeating() needs the component to be attached");
    // Written as a negated comparison so that NaN is rejected along with 0 and negative intervals.
    if (!(repeatSeconds > 0.0f))
        throw std::invalid_argument("InvokeRepeating: the repeat interval must be above 0 seconds");
    return world().scheduler().AddInvoke(*this, std::move(fn), delaySeconds, repeatSeconds, false);
}

void Component::CancelInvoke() {
    if (m_gameObject)
        world().scheduler().CancelInvokes(*this);
}

void Component::CancelInvoke(InvokeId id) {
    if (m_gameObject)
        world().scheduler().CancelInvoke(*this, id);
}

bool Component::IsInvoking() const {
    return m_gameObject && world().scheduler().HasInvokes(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    MC_ASSERT(m_gameObject, "StartCoroutine() needs the component to be attached");
    // Only the object's active state counts here, so a disabled component on an active object can
    // still start routines.
    if (!m_gameObject->activeInHierarchy()) {
        Log::Warning("Routine not started: " + ComponentTypeName(*this) + " on '" + m_gameObject->name() +
                     "' is not active");
        return 0;
    }
    return world().scheduler().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (m_gameObject)
        world().scheduler().StopRoutine(*this, id);
}

void Component::StopAllCoroutines() {
    if (m_gameObject)
        world().scheduler().StopRoutines(*this);
}

} // namespace engine
