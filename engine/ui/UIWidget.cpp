/*
 * Computes a widget's rectangle from four anchors and carries it through its parents into root
 * space. Each geometry query starts at parentInfo(), which supplies the parent's rectangle, frame
 * and alpha, and uiframe applies the widget's own part. The setters only write anchors, so a new
 * layout shows when geometry is next computed.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIRoot.h"

namespace engine {

// Each edge is a fraction of the parent plus an offset: in a parent from 0 to 200, relative 1 and
// absolute -10 put the right edge at 190.
UIRect AnchoredRect(const UIWidget& w, const UIRect& p) {
    const float pw = p.width(), ph = p.height();
    return {p.xMin + w.leftAnchor.relative * pw + w.leftAnchor.absolute,
            p.yMin + w.bottomAnchor.relative * ph + w.bottomAnchor.absolute,
            p.xMin + w.rightAnchor.relative * pw + w.rightAnchor.absolute,
            p.yMin + w.topAnchor.relative * ph + w.topAnchor.absolute};
}

void UIWidget::SetAnchors(float left, float bottom, float right, float top) {
    leftAnchor.relative = left;
    bottomAnchor.relative = bottom;
    rightAnchor.relative = right;
    topAnchor.relative = top;
}

void UIWidget::SetOffsets(float left, float bottom, float right, float top) {
    leftAnchor.absolute = left;
    bottomAnchor.absolute = bottom;
    rightAnchor.absolute = right;
    topAnchor.absolute = top;
}

// Only offsets change, so the pivot point stays put and the edges keep their relative anchors.
// Growing from 100 to 140 with pivot 0.5 moves the left offset by -20 and the right by +20.
void UIWidget::SetSize(float width, float height) {
    const UIRect r = localRect();
    const float px = r.xMin + pivot.x * r.width();
    const float py = r.yMin + pivot.y * r.height();
    const float nxMin = px - pivot.x * width, nyMin = py - pivot.y * height;
    leftAnchor.absolute += nxMin - r.xMin;
    rightAnchor.absolute += (nxMin + width) - r.xMax;
    bottomAnchor.absolute += nyMin - r.yMin;
    topAnchor.absolute += (nyMin + height) - r.yMax;
}

// Both opposite anchors share one relative point, so the size no longer depends on the parent's.
void UIWidget::PlaceAt(float xRelative, float yRelative, float width, float height) {
    leftAnchor = {xRelative, -pivot.x * width};
    rightAnchor = {xRelative, (1.0f - pivot.x) * width};
    bottomAnchor = {yRelative, -pivot.y * height};
    topAnchor = {yRelative, (1.0f - pivot.y) * height};
}

// The chain ends at an object without a parent or one carrying a UIRoot, whatever lies above it.
UIWidget::ParentInfo UIWidget::parentInfo() const {
    const Transform* parent = gameObject().transform().parent();
    if (!parent || gameObject().GetComponent<UIRoot>())
        return uiframe::DefaultParent();
    return uiframe::ChildInfo(parent->gameObject());
}

UIRect UIWidget::localRect() const {
    return AnchoredRect(*this, parentInfo().rect);
}

UIRect UIWidget::rectInOwnFrame() const {
    return uiframe::WidgetFrame(*this, parentInfo()).rect;
}

glm::mat3 UIWidget::frameToRoot() const {
    return uiframe::WidgetFrame(*this, parentInfo()).frameToRoot;
}

std::array<glm::vec2, 4> UIWidget::rootCorners() const {
    const ParentInfo f = uiframe::WidgetFrame(*this, parentInfo());
    return uiframe::Corners(f.frameToRoot, f.rect);
}

UIRect UIWidget::rootRect() const {
    return uiframe::Bounds(rootCorners());
}

float UIWidget::finalAlpha() const {
    return parentInfo().alpha * alpha;
}

UIRoot* UIWidget::root() const {
    return gameObject().GetComponentInParent<UIRoot>();
}

} // namespace engine
