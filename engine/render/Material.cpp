/*
 * Stores property values in a small list searched by id and sends them to the shader's uniforms.
 * Setters overwrite the entry with the same id or append one, so an id occurs once. Reads and
 * Apply go through Find, which falls back to the shader's default. Apply is driven by the shader's
 * slots, not by the list, so a value without a slot stays unused.
 */
#include "engine/render/Material.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Gl.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader, std::string name) : m_name(std::move(name)) {
    SetShader(shader ? std::move(shader) : Shader::Find("Lit"));
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    return std::make_shared<Material>(Shader::Find(shaderName), std::move(name));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // The fallback keeps m_shader usable, which Find and Apply rely on when they dereference it
    // unchecked. Property values survive the change, but edits to state are overwritten, so make
    // them afterwards.
    m_shader = shader ? std::move(shader) : Shader::Find("Lit");
    state = m_shader->defaultState();
}

void Material::SetVector(int id, const glm::vec4& value) {
    for (auto& p : m_properties)
        if (p.id == id) {
            p.kind = ShaderProperty::Kind::Vector;
            p.value = value;
            // Apply looks at target and texture without checking kind, so leftovers here would
            // still be bound to a sampler of this name.
            p.texture.reset();
            p.target = nullptr;
            return;
        }
    m_properties.push_back({id, ShaderProperty::Kind::Vector, value, nullptr});
}

void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    for (auto& p : m_properties)
        if (p.id == id) {
            p.kind = ShaderProperty::Kind::Texture;
            p.texture = std::move(texture);
            p.target = nullptr;
            return;
        }
    m_properties.push_back({id, ShaderProperty::Kind::Texture, glm::vec4(0.0f), std::move(texture)});
}

void Material::SetRenderTexture(std::string_view property, RenderTarget* target) {
    const int id = Shader::PropertyToID(property);
    // Creates or resets the entry, dropping an old texture, so the loop below is sure to find one
    // to put the target in.
    SetTexture(id, nullptr);
    for (auto& p : m_properties)
        if (p.id == id)
            p.target = target;
}

// The pointer may point into m_properties, so a setter that appends a property can invalidate it.
const ShaderProperty* Material::Find(int id) const {
    for (const auto& p : m_properties)
        if (p.id == id)
            return &p;
    return m_shader->FindDefault(id);
}

glm::vec4 Material::GetVector(int id) const {
    const ShaderProperty* p = Find(id);
    return p && p->kind == ShaderProperty::Kind::Vector ? p->value : glm::vec4(0.0f);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const ShaderProperty* p = Find(Shader::PropertyToID(property));
    return p && p->kind == ShaderProperty::Kind::Texture ? p->texture : nullptr;
}

bool Material::HasProperty(std::string_view property) const {
    const int id = Shader::PropertyToID(property);
    for (const auto& p : m_properties)
        if (p.id == id)
            return true;
    return false;
}

void Material::Apply() const {
    for (const Shader::Slot& slot : m_shader->slots()) {
        const ShaderProperty* p = Find(slot.propertyId);
        if (slot.type == GL_SAMPLER_2D) {
            // A render target wins over a texture. It is kept as a raw pointer and has to be alive
            // here.
            if (p && p->target) {
                gl::ActiveTexture(GL_TEXTURE0 + slot.unit);
                gl::BindTexture(GL_TEXTURE_2D, p->target->colorTexture());
                continue;
            }
            // An unset sampler gets plain white, which leaves a colour multiplied by it unchanged.
            Texture* t = p && p->texture ? p->texture.get() : Texture::White().get();
            t->Bind(slot.unit);
            continue;
        }
        const glm::vec4 v = p && p->kind == ShaderProperty::Kind::Vector ? p->value : glm::vec4(0.0f);
        switch (slot.type) {
        case GL_FLOAT:
            gl::Uniform1f(slot.location, v.x);
            break;
        case GL_FLOAT_VEC2:
            gl::Uniform2f(slot.location, v.x, v.y);
            break;
        case GL_FLOAT_VEC3:
            gl::Uniform3f(slot.location, v.x, v.y, v.z);
            break;
        case GL_FLOAT_VEC4:
            gl::Uniform4f(slot.location, v.x, v.y, v.z, v.w);
            break;
        case GL_INT:
        case GL_BOOL:
            // The cast cuts off the fraction: 2.9 is sent as 2.
            gl::Uniform1i(slot.location, static_cast<int>(v.x));
            break;
        default:
            break; // matrices and other types are not material properties
        }
    }
}

} // namespace engine
