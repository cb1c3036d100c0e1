/*
 * Collects the quads of the world's widgets and merges them into as few batches as drawing order
 * allows. Build sets a context for each visible widget and calls its Fill, which adds quads
 * through AddQuad into m_scratch; Flush moves them into a pending batch, and Finish joins the
 * pending batches into the final arrays. Flush reads the clip from m_context, so it has to run
 * before the context changes.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void UIDrawList::Clear() {
    m_vertices.clear();
    m_batches.clear();
    m_pending.clear();
    m_scratch.clear();
}

void UIDrawList::Flush() {
    if (m_scratch.empty())
        return;
    // Starts from the first vertex rather than zero, which would stretch the bounds to the screen
    // origin.
    UIRect bounds{m_scratch[0].position.x, m_scratch[0].position.y, m_scratch[0].position.x,
                  m_scratch[0].position.y};
    for (const UIVertex& v : m_scratch) {
        bounds.xMin = std::min(bounds.xMin, v.position.x);
        bounds.yMin = std::min(bounds.yMin, v.position.y);
        bounds.xMax = std::max(bounds.xMax, v.position.x);
        bounds.yMax = std::max(bounds.yMax, v.position.y);
    }
    // Scissors are compared only when clipping is on; without it their values do not matter.
    const auto sameKey = [&](const Pending& p) {
        return p.source == m_scratchSource && p.clip == m_context.clip &&
               (!p.clip || p.scissor == m_context.scissor);
    };
    // The latest batch it could join, if nothing after that batch lies under this widget.
    Pending* target = nullptr;
    // Searches from the newest batch back. With icons in batch 0 and labels in batch 1, the icon
    // of the next row passes batch 1 if it overlaps no label there and joins batch 0. The key is
    // tested before the overlap because quads within one batch keep their order.
    for (std::size_t i = m_pending.size(); i-- > 0;) {
        if (sameKey(m_pending[i])) {
            target = &m_pending[i];
            break;
        }
        bool overlaps = false;
        for (const UIRect& r : m_pending[i].items)
            if (!r.Intersect(bounds).empty()) {
                overlaps = true;
                break;
            }
        if (overlaps)
            break;
    }
    if (!target) {
        m_pending.push_back({m_scratchSource, m_context.clip, m_context.scissor, {}, {}});
        target = &m_pending.back();
    }
    target->vertices.insert(target->vertices.end(), m_scratch.begin(), m_scratch.end());
    // One rectangle per flush, not one for the whole batch: a merged box would also cover the gaps
    // between rows and block later joins.
    target->items.push_back(bounds);
    m_scratch.clear();
}

void UIDrawList::Finish() {
    Flush();
    m_vertices.clear();
    m_batches.clear();
    for (const Pending& p : m_pending) {
        // Offsets count quads, four vertices each. Batches of 12 and 8 vertices become first 0,
        // count 3 and first 3, count 2.
        const int first = static_cast<int>(m_vertices.size() / 4);
        m_vertices.insert(m_vertices.end(), p.vertices.begin(), p.vertices.end());
        m_batches.push_back({p.source, p.clip, p.scissor, first, static_cast<int>(p.vertices.size() / 4)});
    }
    m_pending.clear();
}

void UIDrawList::Build(World& world, int screenWidth, int screenHeight) {
    // Labels may add glyphs to the shared glyph atlas while the list is built; when the atlas
    // re-packs, the UVs of labels laid out earlier are stale, so build again (every glyph is
    // in the atlas by then, and the second pass adds none).
    for (int attempt = 0; attempt < 3; ++attempt) {
        Clear();
        // Read before any Fill, so a change during this pass shows up in the comparison after
        // Finish.
        const std::uint64_t version = TextEngine::Get().atlasVersion();
        for (UIRoot* root : UIRoot::All(world)) {
            root->SetScreenSize(screenWidth, screenHeight);
            const float s = root->scale();
            const glm::mat3 toScreen(glm::vec3(s, 0, 0), glm::vec3(0, s, 0), glm::vec3(0, 0, 1));
            for (const UIWidget* w : root->Layout()) {
                if (!w->isActiveAndEnabled())
                    continue; // a disabled widget hides itself but not its children
                const UIWidget::Cached& c = w->cached();
                const float a = c.alpha * w->color.a;
                if (a <= 0.001f)
                    continue;
                Context ctx;
                // Applied right to left: widget frame to root virtual pixels, then to screen
                // pixels.
                ctx.toScreen = toScreen * c.toRoot;
                ctx.scale = s;
                ctx.tint = glm::vec4(glm::vec3(w->color), a);
                if (c.clipped) {
                    ctx.clip = true;
                    // Rounded outwards so that partly covered edge pixels stay visible. At scale
                    // 1.5, 10.5 to 20.5 becomes 15.75 to 30.75, hence x 15 and width 16.
                    const int x0 = static_cast<int>(std::floor(c.clip.xMin * s));
                    const int y0 = static_cast<int>(std::floor(c.clip.yMin * s));
                    const int x1 = static_cast<int>(std::ceil(c.clip.xMax * s));
                    const int y1 = static_cast<int>(std::ceil(c.clip.yMax * s));
                    ctx.scissor = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
                    // An empty clip area shows nothing, so Fill is skipped.
                    if (ctx.scissor.z == 0 || ctx.scissor.w == 0)
                        continue;
                }
                Flush();
                m_context = ctx;
                w->Fill(*this);
                // Places the quads while m_context still holds this widget's clip.
                Flush();
            }
        }
        Finish();
        if (TextEngine::Get().atlasVersion() == version)
            break;
    }
    m_context = Context{};
}

void UIDrawList::AddQuad(const UIImageSource& source, const glm::vec2& p0, const glm::vec2& p1,
                         const glm::vec2& uv0, const glm::vec2& uv1, const glm::vec4& color) {
    // The corners run bottom-left, top-left, top-right, bottom-right, the order vertices()
    // promises.
    const glm::vec2 p[4] = {p0, {p0.x, p1.y}, p1, {p1.x, p0.y}};
    const glm::vec2 uv[4] = {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}};
    AddQuad(source, p, uv, color);
}

void UIDrawList::AddQuad(const UIImageSource& source, const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4],
                         const glm::vec4& color) {
    if (color.a <= 0.0f)
        return;
    // m_scratch holds quads of a single source, so a widget that switches image is flushed in
    // parts.
    if (!m_scratch.empty() && !(m_scratchSource == source))
        Flush();
    m_scratchSource = source;
    const glm::mat3& m = m_context.toScreen;
    // Only the position goes through the context. The colour is stored as given, so a Fill that
    // wants the tint has to put it into color.
    for (int i = 0; i < 4; ++i)
        m_scratch.push_back({glm::vec2(m * glm::vec3(p[i], 1.0f)), uv[i], color});
}

} // namespace engine
