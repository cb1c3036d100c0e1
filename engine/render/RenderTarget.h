// An offscreen colour image (RGBA8, a GL texture) with an optional depth buffer:
// what a camera draws into before its image effects, and what effects draw into.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class RenderTarget {
public:
    RenderTarget(int width, int height, bool depth = true);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Changes the size (the contents are lost). Sizes below 1 become 1.
    void Resize(int width, int height);

    // Makes this the draw framebuffer and sets the viewport to all of it. Needs a loaded GL.
    void Bind();
    unsigned colorTexture();
    unsigned framebuffer();

    // RGBA8 pixels, top row first.
    std::vector<std::uint8_t> ReadPixels();

private:
    void Create();
    void Release();

    int m_width;
    int m_height;
    bool m_depth;
    unsigned m_fbo = 0;
    unsigned m_color = 0;
    unsigned m_depthBuffer = 0;
    std::uint32_t m_generation = 0;
};

} // namespace engine
