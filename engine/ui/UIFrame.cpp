/*
 * Works out where UI objects lie and what their components are to the UI. Each ParentInfo holds a
 * rectangle in an object's own frame, the matrix from that frame to the root and the alpha so far;
 * WidgetFrame and PlainFrame derive a child's from its parent's, and ChildInfo chains them from
 * the root down to one object. KindOf caches type checks, which Classify combines for a whole
 * object.
 */
#include "engine/ui/UIFrame.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

namespace engine::uiframe {

const Kind& KindOf(const Component& c) {
    // Keyed by the type_info object; a type seen under two type_info objects just gets two
    // entries with the same answer.
    static std::unordered_map<const std::type_info*, Kind> cache;
    // typeid on a reference to a polymorphic object gives its dynamic type, so derived components
    // get entries of their own.
    const std::type_info* type = &typeid(c);
    auto it = cache.find(type);
    if (it != cache.end())
        return it->second;
    Kind k;
    k.widget = dynamic_cast<const UIWidget*>(&c) != nullptr;
    k.panel = dynamic_cast<const UIPanel*>(&c) != nullptr;
    k.root = dynamic_cast<const UIRoot*>(&c) != nullptr;
    k.handler = dynamic_cast<const UIEventReceiver*>(&c) != nullptr;
    // References into an unordered_map survive later insertions, so callers may keep the result.
    return cache.emplace(type, k).first->second;
}

ObjectKind Classify(const GameObject& object) {
    ObjectKind out;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        const Kind& k = KindOf(c);
        // The first widget on the object wins. Widget and root count even when disabled, whereas a
        // handler counts only while it is live.
        if (k.widget && !out.widget)
            out.widget = static_cast<UIWidget*>(&c);
        out.root = out.root || k.root;
        out.handler = out.handler || (k.handler && c.isActiveAndEnabled());
    }
    return out;
}

UIWidget::ParentInfo DefaultParent() {
    return {UIRect{0.0f, 0.0f, 1280.0f, 720.0f}, glm::mat3(1.0f), 1.0f};
}

glm::mat3 LocalMatrix(const Transform& t, const glm::vec2& origin) {
    const glm::vec3& lp = t.localPosition();
    const glm::vec3& ls = t.localScale();
    // The angle about z is read from where the rotation takes the x axis. A quarter turn gives (0,
    // 1, 0), so c = 0 and s = 1; with x scale 2, the point (1, 0) lands on (0, 2) plus the
    // translation.
    const glm::vec3 xAxis = t.localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(xAxis.y, xAxis.x);
    const float c = std::cos(angle), s = std::sin(angle);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * ls.x, s * ls.x, 0.0f);
    m[1] = glm::vec3(-s * ls.y, c * ls.y, 0.0f);
    m[2] = glm::vec3(origin.x + lp.x, origin.y + lp.y, 1.0f);
    return m;
}

UIWidget::ParentInfo WidgetFrame(const UIWidget& w, const UIWidget::ParentInfo& parent) {
    const UIRect r = AnchoredRect(w, parent.rect);
    // The pivot point in the parent's frame. For a rectangle from (100, 50) to (300, 150) and
    // pivot (0.5, 0.5) it is (200, 100).
    const glm::vec2 pp{r.xMin + w.pivot.x * r.width(), r.yMin + w.pivot.y * r.height()};
    UIWidget::ParentInfo out;
    // Shifted so that the pivot is the frame's origin, here (-100, -50) to (100, 50); rotation and
    // scale therefore act about the pivot.
    out.rect = {r.xMin - pp.x, r.yMin - pp.y, r.xMax - pp.x, r.yMax - pp.y};
    out.frameToRoot = parent.frameToRoot * LocalMatrix(w.transform(), pp);
    out.alpha = parent.alpha * w.alpha;
    return out;
}

UIWidget::ParentInfo PlainFrame(const Transform& t, const UIWidget::ParentInfo& parent) {
    // The parent's rectangle travels with the object: children anchored to it move, turn and
    // scale with the object's transform (a scroll view's content, a row template).
    UIWidget::ParentInfo out;
    out.rect = parent.rect;
    // No extra origin: the object's local position already counts from the origin of the parent's
    // frame.
    out.frameToRoot = parent.frameToRoot * LocalMatrix(t, glm::vec2(0.0f));
    out.alpha = parent.alpha;
    return out;
}

UIWidget::ParentInfo ChildInfo(const GameObject& object) {
    // The recursion ends at the nearest UIRoot, whose frame is the identity, so the root's own
    // transform does not enter. An object chain without a root starts from DefaultParent.
    if (const UIRoot* root = object.GetComponent<UIRoot>())
        return {root->rect(), glm::mat3(1.0f), 1.0f};
    const Transform* parent = object.transform().parent();
    const UIWidget::ParentInfo above = parent ? ChildInfo(parent->gameObject()) : DefaultParent();
    if (const UIWidget* w = object.GetComponent<UIWidget>())
        return WidgetFrame(*w, above);
    return PlainFrame(object.transform(), above);
}

std::array<glm::vec2, 4> Corners(const glm::mat3& m, const UIRect& r) {
    return {Apply(m, {r.xMin, r.yMin}), Apply(m, {r.xMin, r.yMax}), Apply(m, {r.xMax, r.yMax}),
            Apply(m, {r.xMax, r.yMin})};
}

UIRect Bounds(const std::array<glm::vec2, 4>& c) {
    // Starts from a real corner, so the box holds just the four points even when they are all far
    // from zero.
    UIRect r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const glm::vec2& p : c) {
        r.xMin = std::min(r.xMin, p.x);
        r.yMin = std::min(r.yMin, p.y);
        r.xMax = std::max(r.xMax, p.x);
        r.yMax = std::max(r.yMax, p.y);
    }
    return r;
}

} // namespace engine::uiframe
