// A GLSL ES 3.00 program plus what the renderer needs to feed it: the locations of the
// frame-wide uniforms it declares and of its material properties, and the default
// values of those properties.
//
// Naming: uniforms whose names begin with "u_" are set by the renderer (below); every
// other uniform is a material property, set by name on a Material ("_Color", "_MainTex",
// "_Speed", anything the shader declares). Vertex attributes: location 0 position
// (vec3), 1 normal (vec3), 2 uv (vec2), 3 colour (vec4).
//
// Renderer uniforms (declare the ones you use):
//   mat4 u_Model, u_ViewProj, u_InvViewProj; mat3 u_NormalMatrix;
//   vec3 u_CameraPos (world, metres); float u_Time (game seconds);
//   vec3 u_SunDir (unit, the direction the sunlight travels), u_SunColor (colour x intensity),
//   u_Ambient; vec4 u_FogColor; vec4 u_FogParams (x mode 0 off / 1 linear / 2 exp / 3 exp²,
//   y density, z start, w end in metres); vec3 u_SkyZenith, u_SkyHorizon, u_SkyGround.
//
// Compilation happens on first use (or Compile()); it needs a loaded GL. A shader that
// fails to compile logs its error once and its materials draw nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class RenderTarget;
class Texture;

enum class BlendMode { Opaque, Alpha, Additive, Multiply };
enum class CullMode { Back, Front, Off };

// Draw order buckets: lower draws first; from Transparent on, back to front.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
} // namespace RenderQueue

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    bool depthTest = true;
    // Pulls the surface slightly towards the camera (decals lying on the ground).
    bool polygonOffset = false;
    int renderQueue = RenderQueue::Geometry;
};

// One value of a material property: a float or vector (colours are vectors), or a texture.
struct ShaderProperty {
    enum class Kind { Vector, Texture };
    int id = -1;
    Kind kind = Kind::Vector;
    glm::vec4 value{0.0f};
    std::shared_ptr<Texture> texture;
    RenderTarget* target = nullptr; // a render target's colour instead of a texture (not owned)
};

class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state = {});
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    static std::shared_ptr<Shader> Create(std::string name, std::string vertexSource,
                                          std::string fragmentSource, RenderState state = {});
    // A registered shader by name, or one of the built-ins: "Lit" (sun, ambient, fog,
    // _Color x vertex colour x _MainTex), "Unlit" (same without lighting), "Sky"
    // (the gradient background), "BlobShadow" (a soft dark spot). nullptr when unknown.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Makes a shader findable by its name (replacing one of the same name).
    static void Register(std::shared_ptr<Shader> shader);

    // A stable small integer for a property name, for fast repeated sets.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    // Source pieces for custom shaders: the standard vertex shader (outputs v_WorldPos,
    // v_Normal, v_UV, v_Color; applies the property _MainTex_ST as uv scale/offset) and
    // the GLSL function `vec3 ApplyFog(vec3 colour, vec3 worldPos)`.
    static const char* StandardVertexSource();
    static const char* FogFunctionSource();

    const std::string& name() const { return m_name; }
    const RenderState& defaultState() const { return m_state; }

    // What a material that does not set the property gets (otherwise 0, or white for a texture).
    void SetDefaultFloat(std::string_view property, float value);
    void SetDefaultVector(std::string_view property, const glm::vec4& value);
    void SetDefaultTexture(std::string_view property, std::shared_ptr<Texture> texture);
    const ShaderProperty* FindDefault(int propertyId) const;

    // Compiles and links now. false with the compiler's message when that fails.
    bool Compile(std::string* error = nullptr);
    bool failed() const { return m_failed; }

    // --- used by the renderer ---
    struct Slot {
        int propertyId;
        int location;
        unsigned type; // GL uniform type
        int unit;      // texture unit for samplers
    };
    struct Builtins {
        int model = -1, viewProj = -1, invViewProj = -1, normalMatrix = -1, cameraPos = -1, time = -1;
        int sunDir = -1, sunColor = -1, ambient = -1, fogColor = -1, fogParams = -1;
        int skyZenith = -1, skyHorizon = -1, skyGround = -1;
    };
    // Compiles if needed and makes the program current; false when it cannot be used.
    bool Use();
    const std::vector<Slot>& slots() const { return m_slots; }
    const Builtins& builtins() const { return m_builtins; }
    // Set by the renderer to the camera pass whose frame-wide uniforms the program holds.
    std::uint64_t passStamp = 0;

private:
    bool Build(std::string* error);

    std::string m_name;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    RenderState m_state;
    std::vector<ShaderProperty> m_defaults;
    std::vector<Slot> m_slots;
    Builtins m_builtins;
    unsigned m_program = 0;
    std::uint32_t m_generation = 0;
    bool m_failed = false;
};

} // namespace engine
