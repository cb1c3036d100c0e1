/*
 * Turns the tree of objects under a root into a flat, sorted list of widgets ready to draw.
 * Layout() walks the tree depth first, hands each widget its frame, clip, alpha and input state
 * through SetCached, then sorts the pointers by those cached values. The screen size feeds scale()
 * and rect(), so SetScreenSize has to run before Layout() for the result to match the window.
 * Roots enter a live list while enabled, and All() filters that list by world.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/render/LiveList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// Both sides are kept at 1 or more, so a minimised window cannot make scale() zero and rect()
// divide by it.
void UIRoot::SetScreenSize(int width, int height) {
    m_screenWidth = std::max(1, width);
    m_screenHeight = std::max(1, height);
}

// A 2400 x 1080 screen with the default virtual size gives sx = 1.875 and sy = 1.5. FitWidth then
// yields a 1280 x 576 root, while FitInside takes the smaller factor, 1.5.
float UIRoot::scale() const {
    const float sx = static_cast<float>(m_screenWidth) / static_cast<float>(std::max(1, virtualWidth));
    const float sy = static_cast<float>(m_screenHeight) / static_cast<float>(std::max(1, virtualHeight));
    switch (scaleMode) {
    case UIScaleMode::FitWidth:
        return sx;
    case UIScaleMode::FitInside:
        return std::min(sx, sy);
    case UIScaleMode::FitHeight:
        break;
    }
    return sy;
}

UIRect UIRoot::rect() const {
    const float s = scale();
    return {0.0f, 0.0f, static_cast<float>(m_screenWidth) / s, static_cast<float>(m_screenHeight) / s};
}

namespace {

struct Walk {
    std::vector<UIWidget*>& out;
    int order = 0;

    void Visit(const GameObject& go, const UIWidget::ParentInfo& parent, int panelDepth, bool clipped,
               const UIRect& clip, bool ignored) {
        for (std::size_t i = 0; i < go.transform().childCount(); ++i) {
            const GameObject& child = go.transform().GetChild(i).gameObject();
            if (!child.activeSelf() || child.destroyPending())
                continue;
            const uiframe::ObjectKind kind = uiframe::Classify(child);
            // A nested root is skipped with its whole subtree, so its widgets do not enter this
            // root's list.
            if (kind.root)
                continue;
            UIWidget* w = kind.widget;
            // An object without a widget gets no entry, but its transform still shapes the frame
            // passed to its children.
            if (!w) {
                Visit(child, uiframe::PlainFrame(child.transform(), parent), panelDepth, clipped, clip,
                      ignored);
                continue;
            }
            const UIWidget::ParentInfo frame = uiframe::WidgetFrame(*w, parent);
            int depth = panelDepth;
            bool childClipped = clipped;
            UIRect childClip = clip;
            const bool isPanel = uiframe::KindOf(*w).panel;
            if (isPanel) {
                const auto* panel = static_cast<const UIPanel*>(w);
                // A panel's depth replaces the inherited one and is not added to it: a panel of
                // depth 1 inside one of depth 5 sorts below its parent.
                depth = panel->depth;
                if (panel->clipping) {
                    const UIRect own = uiframe::Bounds(uiframe::Corners(frame.frameToRoot, frame.rect));
                    // The inherited rectangle counts only when clipped is set; intersecting with
                    // the empty default would hide everything.
                    childClip = clipped ? clip.Intersect(own) : own;
                    childClipped = true;
                }
            }
            UIWidget::Cached c;
            c.ownRect = frame.rect;
            c.toRoot = frame.frameToRoot;
            c.fromRoot = glm::inverse(frame.frameToRoot);
            c.hitTarget = w->raycastTarget || kind.handler;
            c.alpha = frame.alpha;
            c.inputIgnored = ignored || w->ignoreInput;
            c.panelDepth = depth;
            c.panel = isPanel;
            c.order = order++;
            c.clipped = childClipped;
            c.clip = childClip;
            // The sort in Layout() reads these values, so they must be stored during the walk.
            w->SetCached(c);
            out.push_back(w);
            Visit(child, frame, depth, childClipped, childClip, c.inputIgnored);
        }
    }
};

} // namespace

const std::vector<UIWidget*>& UIRoot::Layout() {
    m_drawOrder.clear();
    Walk walk{m_drawOrder};
    walk.Visit(gameObject(), {rect(), glm::mat3(1.0f), 1.0f}, 0, false, UIRect{}, false);
    // Panel depth decides first, then panels come before other widgets of the same depth, then the
    // widget's own depth. The walk number is unique, so it settles the remaining ties in tree
    // order.
    std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(), [](const UIWidget* a, const UIWidget* b) {
        if (a->cached().panelDepth != b->cached().panelDepth)
            return a->cached().panelDepth < b->cached().panelDepth;
        if (a->cached().panel != b->cached().panel)
            return a->cached().panel;
        if (a->depth != b->depth)
            return a->depth < b->depth;
        return a->cached().order < b->cached().order;
    });
    return m_drawOrder;
}

// Live roots, so that finding them each frame does not walk every component of the world.
void UIRoot::OnEnable() {
    LiveList<UIRoot>::Add(this);
}

void UIRoot::OnDisable() {
    LiveList<UIRoot>::Remove(this);
}

std::vector<UIRoot*> UIRoot::All(World& world) {
    std::vector<UIRoot*> out;
    for (UIRoot* r : LiveList<UIRoot>::items())
        if (&r->world() == &world && r->isActiveAndEnabled())
            out.push_back(r);
    return out;
}

} // namespace engine
