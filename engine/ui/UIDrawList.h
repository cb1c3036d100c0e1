// The CPU side of UI drawing: every widget of every UIRoot turned into textured quads in
// screen pixels (y up, origin bottom-left), grouped into batches that share a texture and a
// clip rectangle. A widget joins the last batch of its image and clip when nothing drawn in
// the batches after that one overlaps it (so the picture is the same as drawing in order,
// while the labels and icons of a list of rows still come to two draw calls instead of two a
// row); otherwise it starts a new batch. Needs no GL: tests and benchmarks inspect it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UIRect.h"

namespace engine {

class SpriteAtlas;
class Texture;
class World;

struct UIVertex {
    glm::vec2 position; // screen pixels
    glm::vec2 uv;       // texture coordinates, (0, 0) bottom-left of the image
    glm::vec4 color;    // straight RGBA 0..1
};

// What a batch samples: a sprite atlas, the TextEngine's glyph coverage atlas, or a texture.
struct UIImageSource {
    enum class Kind { SpriteAtlas, Glyphs, Texture } kind = Kind::Texture;
    const SpriteAtlas* atlas = nullptr;
    Texture* texture = nullptr;
    bool operator==(const UIImageSource&) const = default;
};

struct UIDrawBatch {
    UIImageSource source;
    bool clip = false;
    glm::ivec4 scissor{0}; // x, y (bottom-left), width, height in screen pixels, when clip
    int firstQuad = 0;
    int quadCount = 0;
};

class UIDrawList {
public:
    // Lays out and collects every live UIRoot of the world for a screen of width x height.
    void Build(World& world, int screenWidth, int screenHeight);
    void Clear();

    const std::vector<UIVertex>& vertices() const { return m_vertices; } // 4 per quad: BL, TL, TR, BR
    const std::vector<UIDrawBatch>& batches() const { return m_batches; }
    int quadCount() const { return static_cast<int>(m_vertices.size() / 4); }

    // --- used by the widgets' Fill() ---
    // The widget being filled: its frame, colour and clip are applied to the quads below.
    struct Context {
        glm::mat3 toScreen{1.0f}; // widget frame -> screen pixels
        float scale = 1.0f;       // screen pixels per virtual pixel
        glm::vec4 tint{1.0f};     // colour with the final alpha folded in
        bool clip = false;
        glm::ivec4 scissor{0};
    };
    const Context& context() const { return m_context; }
    void SetContext(const Context& c) { m_context = c; }
    // A quad given by its corners in the widget's frame (virtual pixels): bottom-left p0 and
    // top-right p1, with the UVs of those corners.
    void AddQuad(const UIImageSource& source, const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& uv0,
                 const glm::vec2& uv1, const glm::vec4& color);
    // Any four corners (BL, TL, TR, BR) in the widget's frame, for fills and rotations.
    void AddQuad(const UIImageSource& source, const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4],
                 const glm::vec4& color);

private:
    struct Pending {
        UIImageSource source;
        bool clip = false;
        glm::ivec4 scissor{0};
        std::vector<UIVertex> vertices;
        std::vector<UIRect> items; // screen bounds of each widget's quads in this batch
    };
    void Flush();  // places the current widget's quads into a batch
    void Finish(); // concatenates the batches into m_vertices / m_batches

    std::vector<UIVertex> m_vertices;
    std::vector<UIDrawBatch> m_batches;
    std::vector<Pending> m_pending;
    std::vector<UIVertex> m_scratch; // the current widget's quads
    UIImageSource m_scratchSource;
    Context m_context;
};

} // namespace engine
