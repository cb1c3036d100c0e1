/*
 * Holds the GLSL ES 3.00 sources of the built-in shaders and turns a requested name into a
 * compiled Shader with its render state and default material values. Scene shaders pair one shared
 * vertex stage with a fragment stage that Fragment glues together from the fog code, the shared
 * inputs and a body. Image effects go through Effect, which does the same with a screen-covering
 * triangle and a smaller header. The sky has a complete source pair of its own. Nothing is cached
 * here, so each successful request builds a new Shader.
 */
#include "engine/render/BuiltinShaders.h"

#include <string>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// The #version directive must open the source, so the text starts right after the raw string's
// parenthesis. The texture coordinate is scaled by _MainTex_ST.xy, then shifted by .zw: with (2,
// 2, 0.5, 0) the uv (0.25, 0.5) becomes (1, 1). The normal is passed on without normalizing, as
// interpolation would change its length anyway.
const char* const kStandardVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = u_ViewProj * world;
}
)";

// Distance fog: x of u_FogParams is the mode (0 none, 1 linear between start z and end w,
// 2 exp(-density * d), 3 exp(-(density * d)^2)); d is the distance to the camera.
const char* const kFogFunction = R"(
uniform vec4 u_FogColor;
uniform vec4 u_FogParams;
uniform vec3 u_CameraPos;
float FogVisibility(vec3 worldPos) {
    float mode = u_FogParams.x;
    if (mode < 0.5)
        return 1.0;
    float d = distance(worldPos, u_CameraPos);
    float f;
    if (mode < 1.5)
        f = (u_FogParams.w - d) / max(u_FogParams.w - u_FogParams.z, 0.0001);
    else if (mode < 2.5)
        f = exp(-u_FogParams.y * d);
    else {
        float x = u_FogParams.y * d;
        f = exp(-x * x);
    }
    return clamp(f, 0.0, 1.0);
}
vec3 ApplyFog(vec3 colour, vec3 worldPos) {
    return mix(u_FogColor.rgb, colour, FogVisibility(worldPos));
}
)";

// Names and types must match the outputs of kStandardVertex, or the program does not link. Bodies
// joined by Fragment rely on these declarations and must not repeat them.
const char* const kFragmentInputs = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
)";

// u_SunDir is the direction the light travels, hence the minus sign, and must have unit length
// because it is not normalized here. Faces turned away get ambient light only. With ambient 0.2,
// sun 1 and a normal 60 degrees off the light, the factor is 0.2 + 0.5 = 0.7. Fog is mixed in
// after lighting so that it is not shaded itself, and alpha stays untouched by both.
const char* const kLitBody = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec3 u_SunDir;
uniform vec3 u_SunColor;
uniform vec3 u_Ambient;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    vec3 n = normalize(v_Normal);
    float diffuse = max(dot(n, -u_SunDir), 0.0);
    vec3 lit = albedo.rgb * (u_Ambient + u_SunColor * diffuse);
    o_Color = vec4(ApplyFog(lit, v_WorldPos), albedo.a);
}
)";

const char* const kUnlitBody = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    o_Color = vec4(ApplyFog(albedo.rgb, v_WorldPos), albedo.a);
}
)";

// A soft spot; _Vangle slides it sideways (a leaning body throws its shadow aside).
const char* const kBlobShadowBody = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Vangle;
void main() {
    vec2 uv = v_UV;
    uv.x -= _Vangle * 0.15;
    float a = texture(_MainTex, uv).a * _Color.a;
    o_Color = vec4(_Color.rgb, a);
}
)";

// One triangle covering the screen at the far plane; the colour comes from the view
// direction's height: ground colour below the horizon, zenith colour straight up.
const char* const kSkyVertex = R"(#version 300 es
out vec2 v_Ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel's far-plane point and subtracts the camera position to get the view
// direction. The square root makes the sky leave the horizon colour quickly: at y = 0.25 it is
// already halfway to the zenith. Below the horizon the factor 8 completes the change to the ground
// colour at y = -0.125.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_SkyZenith;
uniform vec3 u_SkyHorizon;
uniform vec3 u_SkyGround;
in vec2 v_Ndc;
out vec4 o_Color;
void main() {
    vec4 far = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_CameraPos);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(u_SkyHorizon, u_SkyZenith, sqrt(y))
                      : mix(u_SkyHorizon, u_SkyGround, clamp(-y * 8.0, 0.0, 1.0));
    o_Color = vec4(c, 1.0);
}
)";

// Image effects: a screen-covering triangle with uvs 0..1 over the source image.
const char* const kEffectVertex = R"(#version 300 es
out vec2 v_UV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_UV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Goes in front of every effect body, so bodies use _MainTex, its texel size and v_UV without
// declaring them. v_UV has to match kEffectVertex.
const char* const kEffectHeader = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
in vec2 v_UV;
out vec4 o_Color;
)";

const char* const kCopyBody = R"(
void main() {
    o_Color = texture(_MainTex, v_UV);
}
)";

const char* const kColorCorrectionBody = R"(
uniform vec4 _Color;
void main() {
    vec4 c = texture(_MainTex, v_UV);
    o_Color = vec4(c.rgb * _Color.rgb, c.a);
}
)";

// Nine taps folded into five with linear filtering; _Direction in pixels.
const char* const kBlurBody = R"(
uniform vec2 _Direction;
void main() {
    vec2 d = _Direction * _MainTex_TexelSize.xy;
    vec4 c = texture(_MainTex, v_UV) * 0.227027;
    c += (texture(_MainTex, v_UV + d * 1.384615) + texture(_MainTex, v_UV - d * 1.384615)) * 0.316216;
    c += (texture(_MainTex, v_UV + d * 3.230769) + texture(_MainTex, v_UV - d * 3.230769)) * 0.070270;
    o_Color = c;
}
)";

// Eight taps along the line to _Center; the reach grows with the distance from the clear
// disc around it (_Params: strength as a share of that distance, clear radius, both in UV).
const char* const kRadialBlurBody = R"(
uniform vec2 _Center;
uniform vec2 _Params;
void main() {
    vec2 toCenter = _Center - v_UV;
    float reach = _Params.x * max(length(toCenter) - _Params.y, 0.0);
    vec2 step = normalize(toCenter + vec2(1e-6)) * reach / 8.0;
    vec4 c = vec4(0.0);
    for (int i = 0; i < 8; ++i)
        c += texture(_MainTex, v_UV + step * float(i));
    o_Color = c / 8.0;
}
)";

// _BlurAmount is the weight of _SecondTex: 0.8 gives 20% _MainTex and 80% _SecondTex. The cap of
// 0.95 keeps at least 5% of _MainTex in the result, whatever amount is set.
const char* const kMotionBlurBody = R"(
uniform sampler2D _SecondTex;
uniform float _BlurAmount;
void main() {
    o_Color = mix(texture(_MainTex, v_UV), texture(_SecondTex, v_UV), clamp(_BlurAmount, 0.0, 0.95));
}
)";

std::shared_ptr<Shader> Effect(std::string_view name, const char* body) {
    // The triangle has to reach every pixel whatever the depth buffer holds, and its winding
    // should not matter, so depth and culling are off.
    RenderState state;
    state.depthWrite = false;
    state.depthTest = false;
    state.cull = CullMode::Off;
    state.renderQueue = RenderQueue::Overlay;
    return Shader::Create(std::string(name), kEffectVertex, std::string(kEffectHeader) + body, state);
}

std::string Fragment(const char* body) {
    // The order matters: #version first, then the precision that the float declarations need, then
    // ApplyFog and the inputs before the body that uses them.
    return std::string("#version 300 es\nprecision highp float;\n") + kFogFunction + kFragmentInputs + body;
}

// Neutral values for a material that sets nothing: the colour multiplies by one, and uvs keep
// scale 1 and offset 0. A zero scale would collapse the whole mesh onto a single texel.
void StandardDefaults(Shader& s) {
    s.SetDefaultVector("_Color", glm::vec4(1.0f));
    s.SetDefaultVector("_MainTex_ST", glm::vec4(1, 1, 0, 0));
    s.SetDefaultTexture("_MainTex", Texture::White());
}

} // namespace

const char* BuiltinStandardVertex() {
    return kStandardVertex;
}
const char* BuiltinFogFunction() {
    return kFogFunction;
}

// Names are compared exactly, including case and the "ImageEffect/" prefix.
std::shared_ptr<Shader> MakeBuiltinShader(std::string_view name) {
    if (name == "Lit" || name == "Unlit") {
        auto s = Shader::Create(std::string(name), kStandardVertex,
                                Fragment(name == "Lit" ? kLitBody : kUnlitBody));
        StandardDefaults(*s);
        return s;
    }
    if (name == "BlobShadow") {
        RenderState state;
        // The body's alpha is the spot's darkness, so it must be blended over the ground. Depth is
        // tested but not written, and the polygon offset keeps a quad lying almost in the ground
        // plane from flickering against it.
        state.blend = BlendMode::Alpha;
        state.cull = CullMode::Off;
        state.depthWrite = false;
        state.polygonOffset = true;
        state.renderQueue = RenderQueue::AlphaTest + 50;
        auto s = Shader::Create("BlobShadow", kStandardVertex, Fragment(kBlobShadowBody), state);
        StandardDefaults(*s);
        // Must follow StandardDefaults, which sets the same two properties to white. Black at 0.6
        // alpha means a texel with alpha 0.5 darkens the ground by 0.3.
        s->SetDefaultVector("_Color", glm::vec4(0, 0, 0, 0.6f));
        s->SetDefaultTexture("_MainTex", Texture::BlobSpot());
        return s;
    }
    if (name == "Sky") {
        RenderState state;
        // The sky covers the whole viewport, so it leaves the depth buffer alone and sits in the
        // Background queue, letting scene geometry draw over it.
        state.depthWrite = false;
        state.depthTest = false;
        state.cull = CullMode::Off;
        state.renderQueue = RenderQueue::Background;
        return Shader::Create("Sky", kSkyVertex, kSkyFragment, state);
    }
    if (name == "ImageEffect/Copy")
        return Effect(name, kCopyBody);
    if (name == "ImageEffect/ColorCorrection") {
        auto s = Effect(name, kColorCorrectionBody);
        s->SetDefaultVector("_Color", glm::vec4(1.0f));
        return s;
    }
    if (name == "ImageEffect/Blur")
        return Effect(name, kBlurBody);
    if (name == "ImageEffect/MotionBlur")
        return Effect(name, kMotionBlurBody);
    if (name == "ImageEffect/RadialBlur") {
        auto s = Effect(name, kRadialBlurBody);
        // The middle of the image in UV; the shader's _Center is a vec2, so only x and y carry
        // meaning.
        s->SetDefaultVector("_Center", glm::vec4(0.5f, 0.5f, 0.0f, 0.0f));
        return s;
    }
    return nullptr;
}

} // namespace engine
