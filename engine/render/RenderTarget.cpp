/*
 * Keeps an offscreen colour texture, its framebuffer and an optional depth buffer, made only when
 * first needed. The constructor and Resize() just record a size; framebuffer() and colorTexture()
 * call Create() when the stored generation is not that of the current GL context, which also
 * rebuilds the target after a context change. Bind() and ReadPixels() go through framebuffer(), so
 * they need no separate set-up.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

RenderTarget::RenderTarget(int width, int height, bool depth)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_depth(depth) {}

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    // GL names mean something only in the context that made them. After a context change the same
    // numbers may belong to other objects, so they are forgotten instead of deleted.
    if (m_fbo && gl::IsCurrent(m_generation)) {
        gl::DeleteFramebuffers(1, &m_fbo);
        gl::DeleteTextures(1, &m_color);
        if (m_depthBuffer)
            gl::DeleteRenderbuffers(1, &m_depthBuffer);
    }
    m_fbo = m_color = m_depthBuffer = 0;
    m_generation = 0;
}

void RenderTarget::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so asking for the present size on every frame keeps the GL objects
    // and the picture.
    if (width == m_width && height == m_height)
        return;
    Release();
    m_width = width;
    m_height = height;
}

void RenderTarget::Create() {
    m_generation = gl::ContextGeneration();
    gl::GenTextures(1, &m_color);
    gl::BindTexture(GL_TEXTURE_2D, m_color);
    // The null pointer allocates storage without filling it: the pixels are undefined until
    // something clears or draws them.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &m_fbo);
    // Creating the target changes the framebuffer binding, even when colorTexture() is what
    // triggered it.
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    if (m_depth) {
        gl::GenRenderbuffers(1, &m_depthBuffer);
        gl::BindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_width, m_height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    }
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render target " + std::to_string(m_width) + "x" + std::to_string(m_height) +
                   " is incomplete");
}

unsigned RenderTarget::framebuffer() {
    if (!gl::IsCurrent(m_generation))
        Create();
    return m_fbo;
}

unsigned RenderTarget::colorTexture() {
    if (!gl::IsCurrent(m_generation))
        Create();
    return m_color;
}

void RenderTarget::Bind() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    gl::Viewport(0, 0, m_width, m_height);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() {
    Bind();
    std::vector<std::uint8_t> px(static_cast<std::size_t>(m_width) * m_height * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, row 0
    // goes to 2, 1 stays and 2 goes to 0.
    std::vector<std::uint8_t> flipped(px.size());
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    for (int y = 0; y < m_height; ++y)
        std::copy_n(&px[y * row], row, &flipped[(m_height - 1 - y) * row]);
    return flipped;
}

} // namespace engine
