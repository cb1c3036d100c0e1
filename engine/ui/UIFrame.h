// Geometry helpers shared by the widgets, the layout pass and the UI camera: 2D affine frames
// (glm::mat3, column vectors) from the transforms of UI objects.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/ui/UIWidget.h"

namespace engine {

class GameObject;
class Transform;

namespace uiframe {

// What a component is to the UI, found once per dynamic type (the layout pass asks for every
// object every frame, and dynamic_cast chains cost more than the geometry).
struct Kind {
    bool widget = false, panel = false, root = false, handler = false;
};
const Kind& KindOf(const Component& c);
// The object's widget and whether it takes events (one pass over its components).
struct ObjectKind {
    UIWidget* widget = nullptr;
    bool root = false;
    bool handler = false;
};
ObjectKind Classify(const GameObject& object);

// The parent of a widget with no UIRoot above: a 1280 x 720 screen.
UIWidget::ParentInfo DefaultParent();
// What children of `object` are anchored against and drawn in.
UIWidget::ParentInfo ChildInfo(const GameObject& object);
// The frame of widget `w` given its parent: rect = the widget's rectangle in its own frame.
UIWidget::ParentInfo WidgetFrame(const UIWidget& w, const UIWidget::ParentInfo& parent);
// The frame of an object without a widget: the parent's rectangle, carried by its transform.
UIWidget::ParentInfo PlainFrame(const Transform& t, const UIWidget::ParentInfo& parent);
// Translation * rotation about z * scale (x, y) of a transform's local values, plus `origin`.
glm::mat3 LocalMatrix(const Transform& t, const glm::vec2& origin);

inline glm::vec2 Apply(const glm::mat3& m, const glm::vec2& p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}
std::array<glm::vec2, 4> Corners(const glm::mat3& m, const UIRect& r); // BL, TL, TR, BR
UIRect Bounds(const std::array<glm::vec2, 4>& corners);

} // namespace uiframe
} // namespace engine
