// The base of everything the UI kit lays out and draws: a rectangle placed by four anchors,
// with a depth, an alpha that multiplies down the tree, a colour and a pivot.
//
// Units and axes: virtual pixels of the UIRoot (see UIRoot.h), x right, y UP, origin at the
// bottom-left of the root. Each edge of the rectangle is
//     edge = parent edge origin + relative * parent size + absolute
// i.e. leftAnchor {0, 10} is 10 px right of the parent's left edge, rightAnchor {1, -10}
// 10 px left of its right edge, and left {0.5, -50} / right {0.5, 50} a 100 px wide widget
// centred horizontally. The "parent" is the nearest ancestor object with a UIWidget, or the
// UIRoot's rectangle; an object without a widget in between passes its parent's rectangle
// on, carried by its own transform (so moving it moves everything anchored below it).
//
// The transform of the widget's object places its own frame: the origin sits on the pivot
// point of the anchored rectangle, then the local position (x, y in virtual pixels) moves
// it, the local rotation turns it (about the screen normal, z) and the local scale scales
// it (negative x or y mirrors). Children are anchored and drawn in that frame.
//
// Drawing order: by the depth of the nearest UIPanel (itself included; the panel comes first
// in its group), then by `depth`, then tree order (parents before children, earlier siblings
// first). Hit testing goes the other way: the last drawn is the top-most. Objects inactive in
// the hierarchy are neither drawn nor hit; a disabled widget component is neither drawn nor
// hit, but its children still are.
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIDrawList;
class UIRoot;

struct UIAnchor {
    float relative = 0.0f; // 0..1 of the parent's size along the axis (values outside are allowed)
    float absolute = 0.0f; // virtual pixels added after the relative part
};

class UIWidget : public ComponentT<UIWidget> {
public:
    UIAnchor leftAnchor{0.5f, -50.0f};
    UIAnchor rightAnchor{0.5f, 50.0f};
    UIAnchor bottomAnchor{0.5f, -50.0f};
    UIAnchor topAnchor{0.5f, 50.0f};
    glm::vec2 pivot{0.5f, 0.5f}; // 0..1 of the rectangle: (0, 0) bottom-left, (1, 1) top-right
    int depth = 0;
    float alpha = 1.0f;         // own alpha 0..1; finalAlpha() multiplies the parents'
    glm::vec4 color{1.0f};      // straight RGBA 0..1; its alpha multiplies finalAlpha when drawn
    bool raycastTarget = false; // hit by the UI camera even without an event handler component
    // What this widget stands for when it is one row of a list: the uid of the bike, mission
    // or record the row shows. The code that fills a list sets it on each row (a clone of a
    // template copies the template's value, so set it on every clone); every widget below the
    // row reads as standing for the same thing (UIInspector). Empty outside lists.
    std::optional<int> uid;
    // While set, this widget and every widget below it take no presses, hovers or wheel
    // steps: a press there is swallowed, so nothing beneath it takes it either. A screen that
    // is fading out sets it, so a second tap cannot run its buttons again.
    bool ignoreInput = false;

    // --- setters for the anchors ---
    void SetAnchors(float left, float bottom, float right, float top); // relative values only
    void SetOffsets(float left, float bottom, float right, float top); // absolute values only
    // Changes the absolute offsets so that the rectangle gets this size while its pivot point
    // stays where it is.
    void SetSize(float width, float height);
    // Both relative values of an axis to `x` (resp. `y`) with a fixed size around it: the
    // widget's pivot lands on that point of the parent (used for icons on a map, tags on
    // a bike). Size in virtual pixels.
    void PlaceAt(float xRelative, float yRelative, float width, float height);

    // --- geometry, computed on demand from the current anchors and transforms ---
    // The anchored rectangle in the parent's frame.
    UIRect localRect() const;
    // The rectangle in the widget's own frame (the pivot point at the origin).
    UIRect rectInOwnFrame() const;
    glm::vec2 size() const { return localRect().size(); }
    float width() const { return size().x; }
    float height() const { return size().y; }
    // Own frame -> root (virtual pixels) as a 2D affine matrix.
    glm::mat3 frameToRoot() const;
    // The four corners in root virtual pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> rootCorners() const;
    // Axis-aligned bounds of rootCorners().
    UIRect rootRect() const;
    // alpha times the final alpha of the parent widget (1 above the first widget).
    float finalAlpha() const;
    // The UIRoot above this widget, or nullptr.
    UIRoot* root() const;

    // The parent rectangle the anchors refer to, in the parent's frame, and that frame.
    // Exposed for the batcher and the UI camera.
    struct ParentInfo {
        UIRect rect;
        glm::mat3 frameToRoot{1.0f};
        float alpha = 1.0f;
    };
    ParentInfo parentInfo() const;

    // The layout pass's cached values (UIRoot::Layout), so that drawing and hit testing do
    // not walk the tree once per widget.
    struct Cached {
        UIRect ownRect;            // rectInOwnFrame()
        glm::mat3 toRoot{1.0f};    // frameToRoot()
        glm::mat3 fromRoot{1.0f};  // its inverse
        bool hitTarget = false;    // raycastTarget or an event handler on the object
        bool inputIgnored = false; // ignoreInput here or on a widget above
        float alpha = 1.0f;        // finalAlpha()
        int panelDepth = 0;
        bool panel = false;   // a UIPanel: first of its own group (it draws nothing itself)
        int order = 0;        // tree order within the root
        bool clipped = false; // a clipping panel above (or this) limits it to `clip`
        UIRect clip;          // root virtual pixels
    };
    const Cached& cached() const { return m_cached; }
    void SetCached(const Cached& c) { m_cached = c; } // by the layout pass

    // Appends the widget's quads (labels, sprites and textures override).
    virtual void Fill(UIDrawList& /*list*/) const {}

private:
    Cached m_cached;
};

// Anchored rectangle of `w` inside parent rectangle `parent` (both in the parent's frame).
UIRect AnchoredRect(const UIWidget& w, const UIRect& parent);

} // namespace engine
