/*
 * Forwards each static call to the clock of the current World, so components can read and set time
 * without holding a reference to it.
 */
#include "engine/scene/Time.h"

#include "engine/core/Assert.h"

#include "engine/scene/World.h"

namespace engine {

// Looks the World up on each call, so the answer follows World::Current() when that changes.
// Current() is null before a World is made and after the current one is destroyed, hence the check
// before the dereference.
static Clock& CurrentClock() {
    World* world = World::Current();
    MC_ASSERT(world, "engine::Time needs a current World");
    return world->clock();
}

double Time::time() {
    return CurrentClock().time();
}
float Time::deltaTime() {
    return CurrentClock().deltaTime();
}
double Time::unscaledTime() {
    return CurrentClock().unscaledTime();
}
float Time::unscaledDeltaTime() {
    return CurrentClock().unscaledDeltaTime();
}
double Time::fixedTime() {
    return CurrentClock().fixedTime();
}
float Time::fixedDeltaTime() {
    return CurrentClock().fixedDeltaTime();
}
void Time::SetFixedDeltaTime(float seconds) {
    CurrentClock().SetFixedDeltaTime(seconds);
}
float Time::timeScale() {
    return CurrentClock().timeScale();
}
void Time::SetTimeScale(float scale) {
    CurrentClock().SetTimeScale(scale);
}
float Time::maximumDeltaTime() {
    return CurrentClock().maximumDeltaTime();
}
void Time::SetMaximumDeltaTime(float seconds) {
    CurrentClock().SetMaximumDeltaTime(seconds);
}
double Time::realtimeSinceStartup() {
    return CurrentClock().realtimeSinceStartup();
}
std::uint64_t Time::frameCount() {
    return CurrentClock().frameCount();
}

} // namespace engine
