/*
 * Turns GLSL source pairs into linked GL programs on demand and keeps the render state and
 * property defaults that go with them. Compile() and Use() both lead to Build(), which compiles
 * two stages, links them and sorts the active uniforms into renderer uniforms and material
 * property slots. A build belongs to one GL context generation; once that changes, the next
 * Compile() or Use() builds again from the stored sources. Two process-wide tables are shared by
 * all shaders: property names with their ids, and shaders findable by name.
 */
#include "engine/render/Shader.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gl.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// An id is the index of its name in names, and ids is the reverse lookup. Entries are only ever
// added, which keeps an id valid for the whole run.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

PropertyNames& Names() {
    static PropertyNames n;
    return n;
}

// std::less<> lets Find() search with a string_view without building a std::string first.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> r;
    return r;
}

// Returns 0 on failure, a value GL never gives to a real shader object. The failed object is
// deleted here, so the caller has nothing to release.
unsigned CompileStage(GLenum stage, const std::string& source, std::string* error) {
    const GLuint s = gl::CreateShader(stage);
    const char* src = source.c_str();
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error)
            *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state)
    : m_name(std::move(name)), m_vertexSource(std::move(vertexSource)),
      m_fragmentSource(std::move(fragmentSource)), m_state(state) {}

// A program name from an earlier context means nothing in the current one and could match an
// unrelated object there, so it is deleted only while its own context is current.
Shader::~Shader() {
    if (m_program && gl::IsCurrent(m_generation))
        gl::DeleteProgram(m_program);
}

std::shared_ptr<Shader> Shader::Create(std::string name, std::string vertexSource, std::string fragmentSource,
                                       RenderState state) {
    return std::make_shared<Shader>(std::move(name), std::move(vertexSource), std::move(fragmentSource),
                                    state);
}

// A built-in is made at its first request and then kept, so later calls share one object. An
// unknown name is not stored, which leaves it free for a later Register().
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& reg = Registry();
    if (auto it = reg.find(name); it != reg.end())
        return it->second;
    auto made = MakeBuiltinShader(name);
    if (made)
        reg.emplace(std::string(name), made);
    return made;
}

// Materials that already hold the replaced shader keep it through their own shared_ptr; only later
// Find() calls see the new one.
void Shader::Register(std::shared_ptr<Shader> shader) {
    if (shader)
        Registry()[shader->name()] = std::move(shader);
}

int Shader::PropertyToID(std::string_view name) {
    auto& n = Names();
    std::string key(name);
    if (auto it = n.ids.find(key); it != n.ids.end())
        return it->second;
    const int id = static_cast<int>(n.names.size());
    // The new id is the size before the push: the first name gets 0, the second 1. The key is
    // copied here because the next line moves it away.
    n.names.push_back(key);
    n.ids.emplace(std::move(key), id);
    return id;
}

// An unknown id gives an empty string. The reference points into the name list, so it may stop
// being valid when PropertyToID() adds a name.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    const auto& n = Names();
    return id >= 0 && id < static_cast<int>(n.names.size()) ? n.names[id] : none;
}

const char* Shader::StandardVertexSource() {
    return BuiltinStandardVertex();
}
const char* Shader::FogFunctionSource() {
    return BuiltinFogFunction();
}

void Shader::SetDefaultFloat(std::string_view property, float value) {
    SetDefaultVector(property, glm::vec4(value, 0, 0, 0));
}

// Keeps one entry per property: a second call overwrites the first, and a vector set over a
// texture default releases that texture.
void Shader::SetDefaultVector(std::string_view property, const glm::vec4& value) {
    const int id = PropertyToID(property);
    for (auto& d : m_defaults)
        if (d.id == id) {
            d = {id, ShaderProperty::Kind::Vector, value, nullptr};
            return;
        }
    m_defaults.push_back({id, ShaderProperty::Kind::Vector, value, nullptr});
}

void Shader::SetDefaultTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    const int id = PropertyToID(property);
    for (auto& d : m_defaults)
        if (d.id == id) {
            d = {id, ShaderProperty::Kind::Texture, glm::vec4(0.0f), std::move(texture)};
            return;
        }
    m_defaults.push_back({id, ShaderProperty::Kind::Texture, glm::vec4(0.0f), std::move(texture)});
}

// The pointer refers to an element of m_defaults, so do not keep it across a SetDefault call that
// may grow the list.
const ShaderProperty* Shader::FindDefault(int propertyId) const {
    for (const auto& d : m_defaults)
        if (d.id == propertyId)
            return &d;
    return nullptr;
}

bool Shader::Compile(std::string* error) {
    // Without GL nothing is recorded, so a later call can still compile.
    if (!gl::IsLoaded()) {
        if (error)
            *error = "no GL context";
        return false;
    }
    // Already built for this context: the earlier outcome is repeated without compiling or logging
    // again.
    if (gl::IsCurrent(m_generation))
        return m_program != 0;
    std::string message;
    const bool ok = Build(&message);
    if (!ok) {
        Log::Error("shader \"" + m_name + "\" failed: " + message);
        if (error)
            *error = message;
    }
    return ok;
}

bool Shader::Build(std::string* error) {
    // The generation is stored before anything can fail, so a broken shader counts as built and is
    // not recompiled at each Use(). The old program is dropped without deletion because callers
    // come here only when its context is no longer current. Locations and the pass stamp described
    // the old program, so they are reset too.
    m_generation = gl::ContextGeneration();
    m_program = 0;
    m_slots.clear();
    m_builtins = {};
    passStamp = 0;
    m_failed = true;
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, m_vertexSource, error);
    if (!vs)
        return false;
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, m_fragmentSource, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return false;
    }
    const GLuint prog = gl::CreateProgram();
    gl::AttachShader(prog, vs);
    gl::AttachShader(prog, fs);
    gl::LinkProgram(prog);
    // GL only marks attached shaders for deletion; they go away together with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(prog, sizeof log, nullptr, log);
        if (error)
            *error = std::string("link: ") + log;
        gl::DeleteProgram(prog);
        return false;
    }
    m_program = prog;
    m_failed = false;

    GLint count = 0;
    gl::GetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // Uniform1i below writes to the current program, so this one has to be bound first.
    gl::UseProgram(prog);
    for (GLint i = 0; i < count; ++i) {
        char nameBuf[256] = {};
        GLint size = 0;
        GLenum type = 0;
        gl::GetActiveUniform(prog, static_cast<GLuint>(i), sizeof nameBuf, nullptr, &size, &type, nameBuf);
        std::string uname(nameBuf);
        // GL reports an array as "_Name[0]"; cutting at the bracket gives "_Name", whose location
        // is that of element 0.
        if (auto bracket = uname.find('['); bracket != std::string::npos)
            uname.resize(bracket);
        const GLint loc = gl::GetUniformLocation(prog, uname.c_str());
        // Members of uniform blocks have no location of their own and come back as -1.
        if (loc < 0 || uname.rfind("gl_", 0) == 0)
            continue;
        if (uname.rfind("u_", 0) == 0) {
            static const std::pair<const char*, int Builtins::*> kBuiltins[] = {
                {"u_Model", &Builtins::model},
                {"u_ViewProj", &Builtins::viewProj},
                {"u_InvViewProj", &Builtins::invViewProj},
                {"u_NormalMatrix", &Builtins::normalMatrix},
                {"u_CameraPos", &Builtins::cameraPos},
                {"u_Time", &Builtins::time},
                {"u_SunDir", &Builtins::sunDir},
                {"u_SunColor", &Builtins::sunColor},
                {"u_Ambient", &Builtins::ambient},
                {"u_FogColor", &Builtins::fogColor},
                {"u_FogParams", &Builtins::fogParams},
                {"u_SkyZenith", &Builtins::skyZenith},
                {"u_SkyHorizon", &Builtins::skyHorizon},
                {"u_SkyGround", &Builtins::skyGround},
            };
            // Uniforms the program lacks keep location -1. A "u_" name not in the table is skipped
            // as well and never becomes a material property.
            for (const auto& [bname, member] : kBuiltins)
                if (uname == bname)
                    m_builtins.*member = loc;
            continue;
        }
        Slot slot{PropertyToID(uname), loc, type, -1};
        // Units are handed out from 0 in the order GL lists the samplers, so two of them get units
        // 0 and 1. Other types keep unit -1.
        if (type == GL_SAMPLER_2D) {
            slot.unit = unit++;
            gl::Uniform1i(loc, slot.unit); // samplers keep their unit for good
        }
        m_slots.push_back(slot);
    }
    return true;
}

bool Shader::Use() {
    // A failed build is logged here once per context; later calls stop at the m_failed test.
    if (!gl::IsCurrent(m_generation)) {
        std::string message;
        if (!Build(&message))
            Log::Error("shader \"" + m_name + "\" failed: " + message);
    }
    if (m_failed)
        return false;
    gl::UseProgram(m_program);
    return true;
}

} // namespace engine
