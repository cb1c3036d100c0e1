// A perspective camera on a GameObject: it looks along its transform's +Z with +Y up.
// The renderer draws every live camera of a world in `depth` order into its viewport.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class ImageEffect;

enum class CameraClearFlags {
    Skybox,     // the sky gradient of RenderSettings
    SolidColor, // backgroundColor
    Depth,      // keep the colour, clear depth (a camera drawn over another)
    Nothing,
};

class Camera : public ComponentT<Camera> {
public:
    float fieldOfView = 60.0f;    // vertical, degrees
    float nearClipPlane = 0.3f;   // metres
    float farClipPlane = 1000.0f; // metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;                      // cameras with lower depth draw first
    std::uint32_t cullingMask = 0xFFFFFFFFu; // bit n: draw objects of layer n
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport: x, y from the bottom-left, width, height (0..1)

    // Width / height of the viewport last drawn (16:9 before the first frame).
    float aspect() const { return m_aspect; }
    void SetAspect(float aspect) { m_aspect = aspect > 0.0f ? aspect : m_aspect; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    void SetPixelSize(int width, int height);

    // Clip space of GL (z -1..1) from view space (left-handed, +Z forward).
    glm::mat4 projectionMatrix() const;
    // World -> view (the inverse of the camera's position and rotation; scale ignored).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // x, y in 0..1 from the bottom-left of the viewport; z the distance in front of the
    // camera in metres (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;
    // As above in pixels of the viewport.
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;

    // Image effects run in order on what this camera drew (engine/render/ImageEffect.h).
    std::vector<std::shared_ptr<ImageEffect>> effects;

    // The first live camera tagged "MainCamera", else nullptr.
    static Camera* main();
    // Every live camera (all worlds), in the order they became live.
    static const std::vector<Camera*>& allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_aspect = 16.0f / 9.0f;
    int m_pixelWidth = 1280;
    int m_pixelHeight = 720;
};

} // namespace engine
