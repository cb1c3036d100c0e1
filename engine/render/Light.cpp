/*
 * Keeps enabled lights in a shared list, joined in OnEnable and left in OnDisable, and reads their
 * direction from the transform.
 */
#include "engine/render/Light.h"

#include "engine/render/LiveList.h"
#include "engine/scene/GameObject.h"

namespace engine {

glm::vec3 Light::direction() const {
    return transform().forward();
}

const std::vector<Light*>& Light::allLights() {
    return LiveList<Light>::items();
}

void Light::OnEnable() {
    LiveList<Light>::Add(this);
}
void Light::OnDisable() {
    LiveList<Light>::Remove(this);
}

} // namespace engine
