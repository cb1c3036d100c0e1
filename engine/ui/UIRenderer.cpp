/*
 * Turns the draw list built from a world into GL draw calls. Render builds the list first, then
 * has Gpu create its GL objects if the context is new, uploads the vertices and draws the batches
 * in list order, each with the texture Gpu finds for its source. Gpu holds what belongs to one
 * context and is reset as a whole when the context changes. At the end blending and depth state
 * are set to fixed values, not to those found on entry.
 */
#include "engine/ui/UIRenderer.h"

#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Texture.h"
#include "engine/sprites/SpriteAtlas.h"
#include "engine/text/TextEngine.h"

namespace engine {

namespace {

// Positions arrive in framebuffer pixels with y up and are mapped to clip space: at a width of
// 800, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_Screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_Tex;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = v_color * texture(u_Tex, v_uv);
}
)";

// Returns the shader object even when compilation fails. The error is logged here, and the failed
// link that follows is what makes Ready return false.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &source, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("UI shader: ") + log);
    }
    return s;
}

} // namespace

struct UIRenderer::Gpu {
    std::uint32_t generation = 0;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint screenLoc = -1, texLoc = -1;
    // Number of quads the index buffer covers. It grows within a context and falls back to 0 on a
    // reset, which forces a refill of the new buffer.
    std::size_t indexQuads = 0;
    // Textures made from atlases, kept per atlas (atlases live as long as the game does).
    std::unordered_map<const SpriteAtlas*, std::shared_ptr<Texture>> atlases;
    std::shared_ptr<Texture> glyphs;
    std::uint64_t glyphVersion = ~0ull;

    // Tells whether drawing is possible, building the objects on the first call in a context. The
    // generation is recorded before the link, so after a failed link program stays 0 and later
    // calls in that context return false without compiling or logging again.
    bool Ready() {
        if (gl::IsCurrent(generation))
            return program != 0;
        // A new context: everything made in the old one is gone with it.
        *this = Gpu{};
        generation = gl::ContextGeneration();
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
        program = gl::CreateProgram();
        gl::AttachShader(program, vs);
        gl::AttachShader(program, fs);
        gl::LinkProgram(program);
        // A deleted shader that is still attached lives on until its program goes, so nothing else
        // has to track these two.
        gl::DeleteShader(vs);
        gl::DeleteShader(fs);
        GLint ok = 0;
        gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            Log::Error("UI shader failed to link; the UI is not drawn");
            gl::DeleteProgram(program);
            program = 0;
            return false;
        }
        screenLoc = gl::GetUniformLocation(program, "u_Screen");
        texLoc = gl::GetUniformLocation(program, "u_Tex");
        gl::GenVertexArrays(1, &vao);
        gl::GenBuffers(1, &vbo);
        gl::GenBuffers(1, &ibo);
        gl::BindVertexArray(vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        // The index buffer binding is stored in the bound vertex array, and the attribute pointers
        // below capture the vertex buffer, so both must be bound at this point.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const GLsizei stride = sizeof(UIVertex);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(offsetof(UIVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(offsetof(UIVertex, uv)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(offsetof(UIVertex, color)));
        gl::BindVertexArray(0);
        return true;
    }

    // Gives the texture for a batch, or null when there is none to draw with. Atlas and glyph
    // textures stay owned by Gpu; the caller just borrows the pointer.
    Texture* TextureFor(const UIImageSource& src) {
        switch (src.kind) {
        case UIImageSource::Kind::Texture:
            return src.texture;
        case UIImageSource::Kind::SpriteAtlas: {
            auto& t = atlases[src.atlas];
            if (!t) {
                t = Texture::FromRGBA(src.atlas->width(), src.atlas->height(), src.atlas->rgba(), "UI atlas");
                t->wrap = TextureWrap::Clamp;
            }
            return t.get();
        }
        case UIImageSource::Kind::Glyphs: {
            TextEngine& te = TextEngine::Get();
            // Uploads again when the text engine's atlas version differs from the one last
            // uploaded; otherwise the existing texture is reused.
            if (!glyphs || glyphVersion != te.atlasVersion()) {
                const int n = te.atlasSize();
                const std::vector<std::uint8_t>& cov = te.atlasPixels();
                // Without a full n x n coverage map there is nothing to upload. The version is not
                // recorded here, so the next request tries again.
                if (n <= 0 || cov.size() < static_cast<std::size_t>(n) * n)
                    return nullptr;
                // Fills everything with 255 and overwrites just the alpha, giving white texels
                // that the vertex colour can tint: a coverage of 128 becomes 255, 255, 255, 128.
                std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4, 255);
                for (std::size_t i = 0; i < static_cast<std::size_t>(n) * n; ++i)
                    rgba[i * 4 + 3] = cov[i];
                if (!glyphs) {
                    glyphs = Texture::FromRGBA(n, n, std::move(rgba), "UI glyphs");
                    glyphs->wrap = TextureWrap::Clamp;
                } else {
                    glyphs->SetPixels(n, n, std::move(rgba));
                }
                glyphVersion = te.atlasVersion();
            }
            return glyphs.get();
        }
        }
        return nullptr;
    }
};

UIRenderer::UIRenderer() : m_gpu(std::make_unique<Gpu>()) {}
UIRenderer::~UIRenderer() = default;

void UIRenderer::Render(World& world, int width, int height) {
    m_drawCalls = 0;
    m_list.Build(world, width, height);
    // The list is already built here, so lastDrawList and lastQuadCount are current even when
    // nothing gets drawn. IsLoaded must come before Ready, which calls GL functions.
    if (m_list.batches().empty() || !gl::IsLoaded() || !m_gpu->Ready())
        return;
    Gpu& g = *m_gpu;

    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    gl::UseProgram(g.program);
    gl::Uniform2f(g.screenLoc, static_cast<float>(width), static_cast<float>(height));
    gl::Uniform1i(g.texLoc, 0);
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_list.vertices().size() * sizeof(UIVertex)),
                   m_list.vertices().data(), GL_STREAM_DRAW);
    const std::size_t quads = static_cast<std::size_t>(m_list.quadCount());
    // The index pattern depends only on the quad's number, so the buffer is refilled just when a
    // frame has more quads than it covers. Quad 1 yields 4, 5, 6, 4, 6, 7: two triangles sharing
    // the diagonal from 4 to 6.
    if (quads > g.indexQuads) {
        std::vector<std::uint32_t> idx;
        idx.reserve(quads * 6);
        for (std::uint32_t q = 0; q < quads; ++q) {
            const std::uint32_t b = q * 4;
            for (std::uint32_t i : {b, b + 1, b + 2, b, b + 2, b + 3})
                idx.push_back(i);
        }
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                       idx.data(), GL_STATIC_DRAW);
        g.indexQuads = quads;
    }

    bool scissorOn = false;
    for (const UIDrawBatch& b : m_list.batches()) {
        // A batch without a texture is skipped and does not count as a draw call.
        Texture* tex = g.TextureFor(b.source);
        if (!tex)
            continue;
        tex->Bind(0);
        // The scissor test is switched only when clipping starts or stops, while the box is set
        // for each clipped batch.
        if (b.clip) {
            if (!scissorOn)
                gl::Enable(GL_SCISSOR_TEST);
            scissorOn = true;
            gl::Scissor(b.scissor.x, b.scissor.y, b.scissor.z, b.scissor.w);
        } else if (scissorOn) {
            gl::Disable(GL_SCISSOR_TEST);
            scissorOn = false;
        }
        // With an index buffer bound, the last argument is a byte offset: firstQuad = 10 starts at
        // 10 * 6 * 4 = 240.
        gl::DrawElements(
            GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++m_drawCalls;
    }
    // A scissor left on would also cut later clears and draws.
    if (scissorOn)
        gl::Disable(GL_SCISSOR_TEST);
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
}

} // namespace engine
