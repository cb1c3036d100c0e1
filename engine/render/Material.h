// A shader plus the values of its properties and how it is drawn (blend, culling,
// depth, queue). Properties are set by name or by id (Shader::PropertyToID) and reach
// the shader's uniform of the same name: floats, vectors and colours (RGBA, 0..1) and
// textures. A property the shader does not declare is kept and simply not used; one
// the material does not set takes the shader's default.
//
// Copying a Material gives an independent copy (the textures and shader are shared):
// the way to give one object its own look.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"

namespace engine {

class RenderTarget;
class Texture;

class Material {
public:
    // A null shader falls back to the built-in "Lit".
    explicit Material(std::shared_ptr<Shader> shader = nullptr, std::string name = {});
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::shared_ptr<Shader>& shader() const { return m_shader; }
    // Changes the shader; the render state is taken from the new shader's defaults.
    void SetShader(std::shared_ptr<Shader> shader);

    void SetFloat(std::string_view property, float value) { SetFloat(Shader::PropertyToID(property), value); }
    void SetFloat(int id, float value) { SetVector(id, glm::vec4(value, 0, 0, 0)); }
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    void SetVector(std::string_view property, const glm::vec4& v) {
        SetVector(Shader::PropertyToID(property), v);
    }
    void SetVector(int id, const glm::vec4& value);
    void SetColor(std::string_view property, const glm::vec4& c) { SetVector(property, c); }
    void SetColor(int id, const glm::vec4& c) { SetVector(id, c); }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(property), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    // Samples a render target's colour; the target must outlive its use by this material.
    void SetRenderTexture(std::string_view property, RenderTarget* target);

    // The material's own value, else the shader's default, else 0 / null.
    float GetFloat(std::string_view property) const { return GetVector(property).x; }
    glm::vec4 GetVector(std::string_view property) const { return GetVector(Shader::PropertyToID(property)); }
    glm::vec4 GetVector(int id) const;
    glm::vec4 GetColor(std::string_view property) const { return GetVector(property); }
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    // Set on this material (shader defaults do not count).
    bool HasProperty(std::string_view property) const;

    // Shortcuts for "_Color" and "_MainTex".
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    RenderState state;

    const ShaderProperty* Find(int id) const;
    // Sends every property the shader declares to its uniforms; the program must be in use.
    void Apply() const;

private:
    std::shared_ptr<Shader> m_shader;
    std::string m_name;
    std::vector<ShaderProperty> m_properties;
};

} // namespace engine
