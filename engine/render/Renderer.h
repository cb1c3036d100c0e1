// Draws a World: every live camera in depth order, each with the live MeshRenderers,
// BlobShadows, ParticleSystems and TrailRenderers of the world on its culling mask
// (outside the camera's view they are skipped), lit by the world's first live
// directional Light and RenderSettings.
//
// Order within a camera: the sky (Skybox cameras), then by material render queue;
// up to the transparent queue grouped by shader, material and mesh, from it on back to
// front. A camera with image effects, or drawn at less than the output's resolution,
// draws into an offscreen target first and the result is copied into its viewport.
// The drawn height is the output's height x QualityProfile::renderScale, capped at
// Screen::renderHeight() (the render resolution the game asked for).
//
// Needs a current GL context with gl::Load done (engine/platform's Window does that).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Material;
class Mesh;
class RenderTarget;
class Shader;
class World;

// Counts of the last Render() call (all cameras).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;        // everything drawn, sky and full-screen passes included
    long long triangles = 0;  // triangles submitted
    int visibleRenderers = 0; // mesh renderers drawn
    int culledRenderers = 0;  // mesh renderers outside the camera's view
    int shaderChanges = 0;    // program switches
    int imageEffects = 0;     // effect passes run
};

// What a quality level (0..3) changes in drawing.
struct QualityProfile {
    float renderScale = 1.0f; // fraction of the output resolution drawn
    bool imageEffects = true; // whether cameras run their effects at all
    static QualityProfile ForLevel(int level);
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Size in pixels of the output (the window's drawable); Screen's size when unset.
    void SetOutputSize(int width, int height);
    int outputWidth() const;
    int outputHeight() const;
    // Draw into this target instead of the window (nullptr: the window again).
    void SetOutputTarget(RenderTarget* target) { m_outputTarget = target; }

    // Set from QualitySettings::level() at each Render unless overridden.
    void OverrideQuality(const QualityProfile* profile);
    const QualityProfile& quality() const { return m_quality; }

    // Every live camera of `world`.
    void Render(World& world);
    // One camera only (it need not be live, only of this world); stats cover this call.
    void RenderCamera(World& world, Camera& camera);

    const RenderStats& stats() const { return m_stats; }

    // --- for image effects ---
    void Blit(RenderTarget& source, RenderTarget& destination, const Material& material);

private:
    struct DrawItem;
    void BeginFrame(World& world);
    void DrawCamera(World& world, Camera& camera);
    void DrawScene(World& world, Camera& camera, int width, int height);
    void DrawSky(const glm::mat4& viewProj, const glm::vec3& cameraPos);
    void ApplyState(const Material& material);
    bool UseShader(Shader& shader);
    void BindOutput(int& x, int& y, int& w, int& h, const Camera& camera);
    void FullScreenTriangle();

    int m_outputWidth = 0;
    int m_outputHeight = 0;
    RenderTarget* m_outputTarget = nullptr;
    QualityProfile m_quality;
    bool m_qualityOverridden = false;
    RenderStats m_stats;

    // frame-wide values of the camera being drawn
    std::uint64_t m_passStamp = 0;
    glm::mat4 m_viewProj{1.0f};
    glm::mat4 m_invViewProj{1.0f};
    glm::vec3 m_cameraPos{0.0f};
    glm::vec3 m_sunDir{0.0f, -1.0f, 0.0f};
    glm::vec3 m_sunColor{0.0f};
    float m_time = 0.0f;
    float m_deltaTime = 0.0f;
    double m_lastTime = -1.0;

    // cached GL state (reset at each camera)
    bool m_stateKnown = false;
    int m_blend = -1, m_cull = -1, m_depthWrite = -1, m_depthTest = -1, m_offset = -1;
    Shader* m_currentShader = nullptr;

    std::vector<DrawItem> m_items;
    std::shared_ptr<Mesh> m_shadowQuad;
    std::shared_ptr<Material> m_skyMaterial;
    std::shared_ptr<Material> m_copyMaterial;
    std::unique_ptr<RenderTarget> m_sceneTarget;
    std::unique_ptr<RenderTarget> m_effectTargets[2];
    unsigned m_emptyVao = 0;
    std::uint32_t m_vaoGeneration = 0;
};

} // namespace engine
