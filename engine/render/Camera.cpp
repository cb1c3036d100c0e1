/*
 * Turns a camera's settings and transform into matrices and uses them to map world points to its
 * viewport. WorldToScreenPoint scales the result of WorldToViewportPoint by the last pixel size,
 * so it depends on SetPixelSize having been called for the current viewport. Live cameras are
 * tracked through LiveList, which main searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/LiveList.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Camera::SetPixelSize(int width, int height) {
    // A size with a zero side, as a minimised window can have, is ignored: the last good size and
    // aspect stay and nothing divides by zero.
    if (width > 0 && height > 0) {
        m_pixelWidth = width;
        m_pixelHeight = height;
        m_aspect = static_cast<float>(width) / static_cast<float>(height);
    }
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps near above 0 and far beyond near whatever the fields say, since the projection divides
    // by their difference.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), m_aspect, nearPlane, farPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation without scale, so a scaled parent does not distort the
    // view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPoint) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(worldPoint, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // Avoids dividing by zero for a point in the camera's own plane. Behind the camera w is
    // negative and x and y come out mirrored, so check z before using them. A point straight ahead
    // gives 0.5, or pixel 640 of 1280.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const glm::vec3 v = WorldToViewportPoint(worldPoint);
    return {v.x * m_pixelWidth, v.y * m_pixelHeight, v.z};
}

Camera* Camera::main() {
    // Searches in list order, so with several tagged cameras the first one wins.
    for (Camera* c : LiveList<Camera>::items())
        if (c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return LiveList<Camera>::items();
}

void Camera::OnEnable() {
    LiveList<Camera>::Add(this);
}
void Camera::OnDisable() {
    LiveList<Camera>::Remove(this);
}

} // namespace engine
