// Draws the UI over what is already in the framebuffer (after the 3D world): builds the
// UIDrawList of the world and issues one draw call per batch, straight alpha blending, no
// depth test, the panels' clipping through the scissor. GL objects are made on first use in
// the current context (a loaded engine/render Gl); textures upload lazily and again when the
// glyph atlas grows.
#pragma once

#include <memory>

#include "engine/ui/UIDrawList.h"

namespace engine {

class World;

class UIRenderer {
public:
    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Draws every UIRoot of `world` into the current framebuffer of width x height pixels.
    void Render(World& world, int width, int height);

    // Figures of the last Render.
    int lastDrawCalls() const { return m_drawCalls; }
    int lastQuadCount() const { return m_list.quadCount(); }
    const UIDrawList& lastDrawList() const { return m_list; }

private:
    struct Gpu;
    std::unique_ptr<Gpu> m_gpu;
    UIDrawList m_list;
    int m_drawCalls = 0;
};

} // namespace engine
