/*
 * Draws a world through its cameras. Render() and RenderCamera() call BeginFrame() for timing,
 * quality and sun, then DrawCamera() for each camera drawn. That either draws straight to the
 * output or draws the scene offscreen, runs the image effects and copies the result into the
 * camera's viewport. DrawScene() clears, gathers visible items, sorts and draws them. UseShader()
 * and ApplyState() skip GL calls by remembering what was last set, so code that changes GL state
 * behind them has to reset m_stateKnown or m_currentShader.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// One submesh to draw with one material. The pointers are borrowed from the scene's components and
// the renderer, so an item is good only within the DrawScene() call that gathered it.
struct Renderer::DrawItem {
    int queue;
    Shader* shader;
    const Material* material;
    Mesh* mesh;
    int submesh;
    float distance; // from the camera, metres (back-to-front sorting)
    glm::mat4 model;
};

namespace {

// Sphere against the six clip planes of a view-projection matrix.
struct Frustum {
    glm::vec4 planes[6];
    // A point is inside when -w <= x, y, z <= w in clip space. Each plane is therefore the
    // matrix's fourth row plus or minus another row; glm indexes by column first, so m[0][0],
    // m[1][0]... reads along a row.
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // With unit normals the plane equation gives a distance in metres, which Visible() can
        // compare with a radius.
        for (auto& p : planes)
            p /= glm::length(glm::vec3(p));
    }
    // A sphere of radius 2 whose centre is 1.5 m outside a plane still counts as visible; at 2.5 m
    // it is culled. Near the frustum's corners a sphere may pass although it is outside, which
    // costs a draw but loses nothing.
    bool Visible(const glm::vec4& sphere) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), glm::vec3(sphere)) + p.w < -sphere.w)
                return false;
        return true;
    }
};

// The number goes to shaders as the first fog parameter in UseShader(), with 0 for no fog, so
// these values and the shaders have to agree.
int FogModeNumber() {
    if (!RenderSettings::fog)
        return 0;
    switch (RenderSettings::fogMode) {
    case FogMode::Linear:
        return 1;
    case FogMode::Exponential:
        return 2;
    case FogMode::ExponentialSquared:
        return 3;
    }
    return 0;
}

// Used both to choose the offscreen path and to run the effects, so the two decisions in
// DrawCamera() match.
bool EffectRuns(const ImageEffect& e) {
    return e.enabled && QualitySettings::level() >= e.minQualityLevel;
}

} // namespace

QualityProfile QualityProfile::ForLevel(int level) {
    QualityProfile q;
    q.renderScale = 1.0f;        // the render resolution itself comes from Screen
    q.imageEffects = level >= 1; // the lowest level draws no full-screen passes
    return q;
}

Renderer::Renderer()
    : m_shadowQuad(MakeQuad(glm::vec2(1.0f))), m_skyMaterial(Material::Create("Sky", "Sky")),
      m_copyMaterial(Material::Create("ImageEffect/Copy", "Copy")) {}

Renderer::~Renderer() {
    // A vertex array from an earlier context is gone with it, and its number may now name
    // something else.
    if (m_emptyVao && gl::IsCurrent(m_vaoGeneration))
        gl::DeleteVertexArrays(1, &m_emptyVao);
}

// Zero or less hands the size back to Screen. An output target, when set, takes precedence over
// both.
void Renderer::SetOutputSize(int width, int height) {
    m_outputWidth = std::max(0, width);
    m_outputHeight = std::max(0, height);
}

int Renderer::outputWidth() const {
    if (m_outputTarget)
        return m_outputTarget->width();
    return m_outputWidth > 0 ? m_outputWidth : Screen::width();
}

int Renderer::outputHeight() const {
    if (m_outputTarget)
        return m_outputTarget->height();
    return m_outputHeight > 0 ? m_outputHeight : Screen::height();
}

void Renderer::OverrideQuality(const QualityProfile* profile) {
    m_qualityOverridden = profile != nullptr;
    // The profile is copied, so the caller's object need not outlive the call. Passing null lets
    // the next BeginFrame() follow the quality level again.
    if (profile)
        m_quality = *profile;
}

void Renderer::BeginFrame(World& world) {
    m_stats = {};
    if (!m_qualityOverridden)
        m_quality = QualityProfile::ForLevel(QualitySettings::level());
    const double now = world.clock().unscaledTime();
    // A negative m_lastTime means no frame has been drawn yet, and a clock that went back gives 0
    // instead of a negative step. The step uses unscaled time, while m_time below uses the clock's
    // frame time.
    m_deltaTime = m_lastTime < 0.0 ? 0.0f : static_cast<float>(std::max(0.0, now - m_lastTime));
    m_lastTime = now;
    m_time = static_cast<float>(world.clock().frameTime());

    // Without a directional light in this world the sun is black and points straight down.
    // Otherwise the first one in the list wins.
    m_sunColor = glm::vec3(0.0f);
    m_sunDir = glm::vec3(0.0f, -1.0f, 0.0f);
    for (Light* light : Light::allLights())
        if (&light->world() == &world && light->type == LightType::Directional) {
            m_sunColor = glm::vec3(light->color) * light->intensity;
            m_sunDir = glm::normalize(light->direction());
            break;
        }
}

void Renderer::Render(World& world) {
    BeginFrame(world);
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::allCameras())
        if (&c->world() == &world)
            cameras.push_back(c);
    // Lower depths are drawn first, so later cameras land on top; cameras of equal depth keep
    // their list order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras)
        DrawCamera(world, *c);
}

void Renderer::RenderCamera(World& world, Camera& camera) {
    BeginFrame(world);
    DrawCamera(world, camera);
}

// Turns the camera's rect, fractions of the output, into pixels, returns them and binds that area.
// On a 1280x720 output, (0.5, 0, 0.5, 1) gives x 640, y 0, w 640 and h 720. Width and height never
// fall below 1.
void Renderer::BindOutput(int& x, int& y, int& w, int& h, const Camera& camera) {
    const int ow = outputWidth(), oh = outputHeight();
    x = static_cast<int>(std::lround(std::clamp(camera.rect.x, 0.0f, 1.0f) * ow));
    y = static_cast<int>(std::lround(std::clamp(camera.rect.y, 0.0f, 1.0f) * oh));
    w = std::max(1, static_cast<int>(std::lround(std::clamp(camera.rect.z, 0.0f, 1.0f) * ow)));
    h = std::max(1, static_cast<int>(std::lround(std::clamp(camera.rect.w, 0.0f, 1.0f) * oh)));
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_outputTarget ? m_outputTarget->framebuffer() : 0);
    gl::Viewport(x, y, w, h);
}

void Renderer::DrawCamera(World& world, Camera& camera) {
    ++m_stats.cameras;
    int x, y, w, h;
    bool anyEffect = false;
    if (m_quality.imageEffects)
        for (const auto& e : camera.effects)
            anyEffect = anyEffect || (e && EffectRuns(*e));
    // The render resolution asked for through Screen caps the drawn height.
    float scale = m_quality.renderScale;
    // Supplies w and h for the sizes below, and already binds the output for the direct path.
    BindOutput(x, y, w, h, camera);
    // With a render height of 720 and an output of 1080 the scale becomes 0.667, so a 1920x1080
    // view is drawn at 1280x720 and stretched by the final copy.
    if (Screen::renderHeight() < outputHeight())
        scale *= static_cast<float>(Screen::renderHeight()) / static_cast<float>(outputHeight());
    scale = std::clamp(scale, 0.05f, 1.0f);

    if (!anyEffect && scale > 0.999f) {
        const bool partial = x != 0 || y != 0 || w != outputWidth() || h != outputHeight();
        if (partial) {
            // A viewport does not limit glClear, but a scissor does. Without it this camera's
            // clear would wipe the views of the others.
            gl::Enable(GL_SCISSOR_TEST);
            gl::Scissor(x, y, w, h);
        }
        DrawScene(world, camera, w, h);
        if (partial)
            gl::Disable(GL_SCISSOR_TEST);
        return;
    }

    const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
    if (!m_sceneTarget)
        m_sceneTarget = std::make_unique<RenderTarget>(sw, sh);
    m_sceneTarget->Resize(sw, sh);
    m_sceneTarget->Bind();
    DrawScene(world, camera, sw, sh);

    RenderTarget* source = m_sceneTarget.get();
    if (anyEffect) {
        ImageEffectContext context(*this, m_deltaTime);
        int next = 0;
        for (const auto& e : camera.effects) {
            if (!e || !EffectRuns(*e))
                continue;
            // The two effect targets take turns, so an effect does not read the image it is
            // writing: three effects go scene to 0, 0 to 1, 1 to 0.
            auto& dst = m_effectTargets[next];
            if (!dst)
                dst = std::make_unique<RenderTarget>(sw, sh, false);
            dst->Resize(sw, sh);
            e->OnRenderImage(context, *source, *dst);
            ++m_stats.imageEffects;
            source = dst.get();
            next ^= 1;
        }
    }
    // Into the camera's viewport of the output.
    BindOutput(x, y, w, h, camera);
    // Effects can run their own GL calls, so the remembered state is no longer relied on.
    m_stateKnown = false;
    ApplyState(*m_copyMaterial);
    if (!UseShader(*m_copyMaterial->shader()))
        return;
    m_copyMaterial->Apply();
    gl::ActiveTexture(GL_TEXTURE0);
    // Bound after Apply(), so that no texture of the material replaces it on unit 0.
    gl::BindTexture(GL_TEXTURE_2D, source->colorTexture());
    FullScreenTriangle();
}

// Draws three vertices without any vertex data, so the vertex shader has to make the corners
// itself. The empty vertex array is there because core-profile GL refuses to draw with none bound;
// it is made anew for each GL context.
void Renderer::FullScreenTriangle() {
    if (!gl::IsCurrent(m_vaoGeneration)) {
        gl::GenVertexArrays(1, &m_emptyVao);
        m_vaoGeneration = gl::ContextGeneration();
    }
    gl::BindVertexArray(m_emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.drawCalls;
    ++m_stats.triangles;
}

// Draws the source over the whole destination with the material. The source replaces the
// material's own "_MainTex", which is why the loop over the slots comes after Apply().
void Renderer::Blit(RenderTarget& source, RenderTarget& destination, const Material& material) {
    destination.Bind();
    m_stateKnown = false;
    ApplyState(material);
    if (!UseShader(*material.shader()))
        return;
    material.Apply();
    const Shader& shader = *material.shader();
    static const int mainTex = Shader::PropertyToID("_MainTex");
    static const int texel = Shader::PropertyToID("_MainTex_TexelSize");
    for (const Shader::Slot& slot : shader.slots()) {
        if (slot.propertyId == mainTex && slot.unit >= 0) {
            gl::ActiveTexture(GL_TEXTURE0 + slot.unit);
            gl::BindTexture(GL_TEXTURE_2D, source.colorTexture());
        } else if (slot.propertyId == texel) {
            // Holds one texel's size and then the image size: 1280x720 gives about (0.00078,
            // 0.00139, 1280, 720).
            gl::Uniform4f(slot.location, 1.0f / source.width(), 1.0f / source.height(),
                          static_cast<float>(source.width()), static_cast<float>(source.height()));
        }
    }
    FullScreenTriangle();
}

// Makes the shader current and sends the built-in values once per shader and pass. Uniforms stay
// in their program, so a shader that already carries this pass's stamp needs nothing more. Blits
// after DrawScene() share its stamp and so see the same camera values. On false nothing may be
// drawn with the shader.
bool Renderer::UseShader(Shader& shader) {
    if (&shader != m_currentShader || shader.passStamp == 0) {
        if (!shader.Use())
            return false;
        m_currentShader = &shader;
        ++m_stats.shaderChanges;
    }
    if (shader.passStamp != m_passStamp) {
        const Shader::Builtins& b = shader.builtins();
        // A negative location means the shader has no such uniform.
        if (b.viewProj >= 0)
            gl::UniformMatrix4fv(b.viewProj, 1, GL_FALSE, glm::value_ptr(m_viewProj));
        if (b.invViewProj >= 0)
            gl::UniformMatrix4fv(b.invViewProj, 1, GL_FALSE, glm::value_ptr(m_invViewProj));
        if (b.cameraPos >= 0)
            gl::Uniform3f(b.cameraPos, m_cameraPos.x, m_cameraPos.y, m_cameraPos.z);
        if (b.time >= 0)
            gl::Uniform1f(b.time, m_time);
        if (b.sunDir >= 0)
            gl::Uniform3f(b.sunDir, m_sunDir.x, m_sunDir.y, m_sunDir.z);
        if (b.sunColor >= 0)
            gl::Uniform3f(b.sunColor, m_sunColor.r, m_sunColor.g, m_sunColor.b);
        const glm::vec4& amb = RenderSettings::ambientLight;
        if (b.ambient >= 0)
            gl::Uniform3f(b.ambient, amb.r, amb.g, amb.b);
        const glm::vec4& fc = RenderSettings::fogColor;
        if (b.fogColor >= 0)
            gl::Uniform4f(b.fogColor, fc.r, fc.g, fc.b, fc.a);
        if (b.fogParams >= 0)
            gl::Uniform4f(b.fogParams, static_cast<float>(FogModeNumber()), RenderSettings::fogDensity,
                          RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
        const glm::vec4 &z = RenderSettings::skyZenithColor, &hz = RenderSettings::skyHorizonColor,
                        &g = RenderSettings::skyGroundColor;
        if (b.skyZenith >= 0)
            gl::Uniform3f(b.skyZenith, z.r, z.g, z.b);
        if (b.skyHorizon >= 0)
            gl::Uniform3f(b.skyHorizon, hz.r, hz.g, hz.b);
        if (b.skyGround >= 0)
            gl::Uniform3f(b.skyGround, g.r, g.g, g.b);
        shader.passStamp = m_passStamp;
    }
    return true;
}

void Renderer::ApplyState(const Material& material) {
    const RenderState& s = material.state;
    if (!m_stateKnown) {
        // No real setting is -1, so each comparison below fails and all five settings are sent
        // again.
        m_blend = m_cull = m_depthWrite = m_depthTest = m_offset = -1;
        m_stateKnown = true;
    }
    const int blend = static_cast<int>(s.blend);
    if (blend != m_blend) {
        if (s.blend == BlendMode::Opaque) {
            gl::Disable(GL_BLEND);
        } else {
            gl::Enable(GL_BLEND);
            switch (s.blend) {
            case BlendMode::Alpha:
                // Source 0.5 with alpha 0.5 over 0.4 gives 0.45 here, and 0.65 with Additive.
                // Multiply ignores alpha and gives 0.5 * 0.4 = 0.2.
                gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
            case BlendMode::Multiply:
                gl::BlendFunc(GL_DST_COLOR, GL_ZERO);
                break;
            case BlendMode::Opaque:
                break;
            }
        }
        m_blend = blend;
    }
    const int cull = static_cast<int>(s.cull);
    if (cull != m_cull) {
        if (s.cull == CullMode::Off) {
            gl::Disable(GL_CULL_FACE);
        } else {
            gl::Enable(GL_CULL_FACE);
            // Which side is the front depends on the clockwise setting made in DrawScene().
            gl::CullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        m_cull = cull;
    }
    if (int(s.depthTest) != m_depthTest) {
        // In GL, turning the depth test off also stops depth writes, whatever the mask set below
        // says.
        if (s.depthTest)
            gl::Enable(GL_DEPTH_TEST);
        else
            gl::Disable(GL_DEPTH_TEST);
        m_depthTest = s.depthTest;
    }
    if (int(s.depthWrite) != m_depthWrite) {
        gl::DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        m_depthWrite = s.depthWrite;
    }
    if (int(s.polygonOffset) != m_offset) {
        if (s.polygonOffset) {
            gl::Enable(GL_POLYGON_OFFSET_FILL);
            // Negative values pull the surface towards the camera in depth, so a decal lying on
            // the ground does not flicker against it.
            gl::PolygonOffset(-1.0f, -2.0f);
        } else {
            gl::Disable(GL_POLYGON_OFFSET_FILL);
        }
        m_offset = s.polygonOffset;
    }
}

// The parameters are unused because the camera matrices and sky colours arrive as built-in
// uniforms through UseShader(). The material's own properties are not applied.
void Renderer::DrawSky(const glm::mat4&, const glm::vec3&) {
    ApplyState(*m_skyMaterial);
    if (!UseShader(*m_skyMaterial->shader()))
        return;
    FullScreenTriangle();
}

// Draws into whatever framebuffer and viewport the caller has bound; the width and height only
// tell the camera its pixel size.
void Renderer::DrawScene(World& world, Camera& camera, int width, int height) {
    camera.SetPixelSize(width, height);
    const glm::mat4 view = camera.worldToCameraMatrix();
    m_viewProj = camera.projectionMatrix() * view;
    m_invViewProj = glm::inverse(m_viewProj);
    m_cameraPos = camera.transform().position();
    // A new stamp makes each shader take this camera's values on its next use. The two resets
    // after it drop what was remembered from earlier drawing.
    ++m_passStamp;
    m_stateKnown = false;
    m_currentShader = nullptr;

    gl::FrontFace(GL_CW); // clockwise front faces, the scene's convention
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE); // clearing depth needs writes on
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: {
        const glm::vec4& c = RenderSettings::skyHorizonColor;
        // The horizon colour remains as the background if the sky shader cannot be used.
        gl::ClearColor(c.r, c.g, c.b, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::SolidColor: {
        const glm::vec4& c = camera.backgroundColor;
        gl::ClearColor(c.r, c.g, c.b, c.a);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        // Keeps the colours already drawn, so this camera's objects appear over the earlier
        // picture.
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    if (camera.clearFlags == CameraClearFlags::Skybox)
        DrawSky(m_viewProj, m_cameraPos);

    // Gather.
    m_items.clear();
    const Frustum frustum(m_viewProj);
    const auto onMask = [&](const Component& c) {
        // Layer 3 tests bit 8 of the mask; the & 31 keeps the shift within the 32 bits.
        return &c.world() == &world && (camera.cullingMask & (1u << (c.gameObject().layer() & 31)));
    };
    for (MeshRenderer* r : MeshRenderer::allRenderers()) {
        if (!onMask(*r) || !r->mesh || r->materials.empty())
            continue;
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const glm::vec4 sphere = r->BoundingSphere(model);
        if (!frustum.Visible(sphere)) {
            ++m_stats.culledRenderers;
            continue;
        }
        ++m_stats.visibleRenderers;
        const float dist = glm::length(glm::vec3(sphere) - m_cameraPos);
        const int subs = r->mesh->subMeshCount();
        // Submeshes pair with materials by index, and extras on either side are not drawn. All
        // submeshes of a renderer get the same distance, so the stable sort keeps their order when
        // blended in the same queue.
        for (int i = 0; i < subs && i < static_cast<int>(r->materials.size()); ++i) {
            const Material* m = r->materials[i].get();
            if (!m || r->mesh->triangleCount(i) == 0)
                continue;
            m_items.push_back({m->state.renderQueue, m->shader().get(), m, r->mesh.get(), i, dist, model});
        }
    }
    for (BlobShadow* s : BlobShadow::allShadows()) {
        if (!onMask(*s) || !s->material)
            continue;
        glm::mat4 model;
        // Fills the model matrix; a shadow that cannot be projected adds no item.
        if (!s->Project(model))
            continue;
        const glm::vec3 at(model[3]);
        const float radius = 0.5f * glm::length(s->size);
        if (!frustum.Visible(glm::vec4(at, radius)))
            continue;
        const Material* m = s->material.get();
        m_items.push_back({m->state.renderQueue, m->shader().get(), m, m_shadowQuad.get(), 0,
                           glm::length(at - m_cameraPos), model});
    }

    // Particles and trails: world-space geometry rebuilt for this camera by `build`, one item each.
    const glm::vec3 camRight = camera.transform().right(), camUp = camera.transform().up();
    const auto addRebuilt = [&](auto& c, bool hasGeometry, const auto& build) {
        if (!onMask(c) || !hasGeometry)
            return;
        const glm::vec4 sphere = c.boundingSphere();
        // Geometry is built only after the sphere passes the frustum, as building is the costly
        // step. The mesh then holds quads for this camera alone, so it has to be drawn before
        // another camera rebuilds it.
        if (!frustum.Visible(sphere) || !build())
            return;
        const Material& m = c.drawMaterial();
        m_items.push_back({m.state.renderQueue, m.shader().get(), &m, &c.mesh(), 0,
                           glm::length(glm::vec3(sphere) - m_cameraPos), glm::mat4(1.0f)});
    };
    for (ParticleSystem* ps : ParticleSystem::allSystems())
        addRebuilt(*ps, ps->particleCount() > 0,
                   [&] { return ps->BuildQuads(m_cameraPos, camRight, camUp); });
    for (TrailRenderer* tr : TrailRenderer::allTrails())
        addRebuilt(*tr, tr->segmentCount() > 0, [&] { return tr->BuildRibbon(m_cameraPos); });

    // Sort: state changes first for opaque work, depth for blended work.
    std::stable_sort(m_items.begin(), m_items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        // Both queues are equal here, so testing one is enough. Blending needs what lies behind
        // first: an item at 12 m is drawn before one at 5 m.
        if (a.queue >= RenderQueue::Transparent)
            return a.distance > b.distance;
        // The order of the pointers has no meaning; it only brings equal shaders, materials and
        // meshes together so that fewer changes are needed.
        if (a.shader != b.shader)
            return a.shader < b.shader;
        if (a.material != b.material)
            return a.material < b.material;
        return a.mesh < b.mesh;
    });

    // Draw.
    const Material* lastMaterial = nullptr;
    // Starts at null for each scene because DrawSky() leaves the empty vertex array bound.
    const Mesh* lastMesh = nullptr;
    for (const DrawItem& item : m_items) {
        Shader* before = m_currentShader;
        // Comes before the uniforms are set, since GL writes them to the program in use.
        if (!UseShader(*item.shader))
            continue;
        if (item.material != lastMaterial || m_currentShader != before) {
            ApplyState(*item.material);
            item.material->Apply();
            lastMaterial = item.material;
        }
        if (item.mesh != lastMesh) {
            item.mesh->Bind();
            lastMesh = item.mesh;
        }
        const Shader::Builtins& b = item.shader->builtins();
        if (b.model >= 0)
            gl::UniformMatrix4fv(b.model, 1, GL_FALSE, glm::value_ptr(item.model));
        if (b.normalMatrix >= 0) {
            // The inverse transpose keeps normals upright on stretched surfaces: with a scale of
            // (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the
            // stretched tangent (2, -1, 0).
            const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
            gl::UniformMatrix3fv(b.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
        }
        const std::size_t count = item.mesh->triangleCount(item.submesh) * 3;
        // The last argument is a byte offset into the bound index buffer, not an address.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(item.mesh->indexOffsetBytes(item.submesh)));
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<long long>(count / 3);
    }
    // Unbound so that later buffer calls cannot alter the last mesh's vertex array. Depth writes
    // are turned back on because a blended material may have left them off, and the remembered
    // state is dropped since this bypassed ApplyState().
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    m_stateKnown = false;
    (void)height;
}

// --- image effects ---

void ImageEffectContext::Blit(RenderTarget& source, RenderTarget& destination, const Material& material) {
    m_renderer.Blit(source, destination, material);
}

void ImageEffectContext::Blit(RenderTarget& source, RenderTarget& destination) {
    // Created on the first plain copy and then shared by all contexts.
    static const std::shared_ptr<Material> copy = Material::Create("ImageEffect/Copy", "Copy");
    m_renderer.Blit(source, destination, *copy);
}

} // namespace engine
