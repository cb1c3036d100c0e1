/*
 * Answers what can be pressed or read by laying a root out, filtering its widgets on their cached
 * frames, and then asking UICamera::HitTest at each centre whether the widget can be reached
 * there. Layout has to come first, because the rectangles, alpha and clip read afterwards are its
 * results. The helpers climb or descend the object tree to give each result its kind, text, path
 * and uid. Tap goes the other way: it turns a virtual point into screen pixels and puts a touch
 * into the input state.
 */
#include "engine/ui/UIInspector.h"

#include "engine/platform/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIWidget.h"

namespace engine {

const char* ToString(UIControlKind kind) {
    switch (kind) {
    case UIControlKind::Button:
        return "button";
    case UIControlKind::Input:
        return "input";
    case UIControlKind::Slider:
        return "slider";
    case UIControlKind::Toggle:
        return "toggle";
    case UIControlKind::Scroll:
        return "scroll";
    }
    // Every enumerator returns above, so only a value cast from outside the enum gets here.
    return "button";
}

namespace {

// Null at the top of the tree, which is what ends the climbing loops below.
GameObject* ParentObject(const GameObject& go) {
    const Transform* parent = go.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

// What a finger does to the object, when anything: the kind of its control.
std::optional<UIControlKind> KindOf(const GameObject& go) {
    // The order decides when an object has several of these: one with both UIInput and UIButton is
    // an input. These four count even when the component is disabled.
    if (go.GetComponent<UIInput>())
        return UIControlKind::Input;
    if (go.GetComponent<UISlider>())
        return UIControlKind::Slider;
    if (go.GetComponent<UIScrollView>())
        return UIControlKind::Scroll;
    if (go.GetComponent<UIButton>())
        return UIControlKind::Button;
    // Any other component counts only while active, and only for presses, clicks or selection. One
    // that handles just hovering, dragging or scrolling does not make its object a control.
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        const Component& c = go.GetComponentAt(i);
        if (c.isActiveAndEnabled() &&
            (dynamic_cast<const UIClickHandler*>(&c) || dynamic_cast<const UIPressHandler*>(&c) ||
             dynamic_cast<const UISelectHandler*>(&c)))
            return UIControlKind::Button;
    }
    return std::nullopt;
}

// An object counts as inside itself, and a null start gives false.
bool IsInside(const GameObject* go, const GameObject& ancestor) {
    for (; go; go = ParentObject(*go))
        if (go == &ancestor)
            return true;
    return false;
}

// The first shown, non-empty label of the subtree, depth first, leaving out controls nested
// inside (a row's own buttons speak for themselves).
const UILabel* FirstLabel(const GameObject& go, bool top) {
    // An inactive object ends the search for its whole subtree.
    if (!go.activeInHierarchy())
        return nullptr;
    // `top` exempts the object the search began at, which is usually a control itself and would
    // otherwise be rejected at once.
    if (!top && KindOf(go))
        return nullptr;
    // A disabled or empty label does not stop the search, which goes on to the children.
    if (const auto* label = go.GetComponent<UILabel>();
        label && label->isActiveAndEnabled() && !label->text.empty())
        return label;
    for (std::size_t i = 0; i < go.transform().childCount(); ++i)
        if (const UILabel* l = FirstLabel(go.transform().GetChild(i).gameObject(), false))
            return l;
    return nullptr;
}

std::string ShownText(const GameObject& go) {
    // A field's text comes from its value rather than from a label, so displayTransform is applied
    // here too, but never to defaultText.
    if (const auto* field = go.GetComponent<UIInput>()) {
        std::string shown = field->value().empty()    ? field->defaultText
                            : field->displayTransform ? field->displayTransform(field->value())
                                                      : field->value();
        return shown;
    }
    const UILabel* label = FirstLabel(go, true);
    return label ? label->text : std::string();
}

// The root's own name is left out: Play under Menu under the root gives "Menu/Play".
std::string PathBelow(const GameObject& go, const GameObject& root) {
    std::string path = go.name();
    for (const GameObject* p = ParentObject(go); p && p != &root; p = ParentObject(*p))
        path = p->name() + "/" + path;
    return path;
}

// A widget without a uid does not end the climb, so an icon inside a numbered row reports the
// row's uid. The root object's own uid is not considered.
std::optional<int> UidOf(const GameObject& go, const GameObject& root) {
    for (const GameObject* p = &go; p && p != &root; p = ParentObject(*p))
        if (const auto* w = p->GetComponent<UIWidget>(); w && w->uid)
            return w->uid;
    return std::nullopt;
}

} // namespace

std::vector<UIControlInfo> UIInspector::VisibleControls(World& world) {
    std::vector<UIControlInfo> out;
    for (UIRoot* root : UIRoot::All(world)) {
        const std::vector<UIWidget*> order = root->Layout();
        const UIRect screen = root->rect();
        for (UIWidget* w : order) {
            const UIWidget::Cached& c = w->cached();
            // These cheap tests on the cached layout come before the hit test. An alpha of 0.005
            // is skipped, while exactly 0.01 still passes.
            if (!c.hitTarget || c.alpha < 0.01f || c.inputIgnored || !w->isActiveAndEnabled())
                continue;
            const GameObject& go = w->gameObject();
            const std::optional<UIControlKind> kind = KindOf(go);
            if (!kind)
                continue;
            // toRoot carries the centre out of the widget's own frame, so it stays the true centre
            // when the widget is rotated or scaled.
            const glm::vec2 centre = uiframe::Apply(c.toRoot, c.ownRect.center());
            if (!screen.Contains(centre))
                continue;
            const UIWidget* hit = UICamera::HitTest(*root, centre);
            // A hit on a descendant is accepted, so a row stays listed when a button nested in it
            // lies over its centre. A hit on a parent or a sibling drops the control.
            if (!hit || !IsInside(&hit->gameObject(), go))
                continue;
            UIControlInfo info;
            info.widget = w;
            info.root = root;
            info.name = go.name();
            info.path = PathBelow(go, root->gameObject());
            info.text = ShownText(go);
            info.kind = *kind;
            // Without a UIButton, `enabled` keeps its default of true.
            if (const auto* button = go.GetComponent<UIButton>())
                info.enabled = button->isEnabled();
            info.uid = UidOf(go, root->gameObject());
            // An upright box around the four corners, so a rotated widget reports more than its
            // own size: 100 x 100 turned by 45 degrees gives about 141 x 141.
            info.rect = uiframe::Bounds(uiframe::Corners(c.toRoot, c.ownRect));
            info.centre = centre;
            out.push_back(std::move(info));
        }
    }
    return out;
}

std::vector<UITextInfo> UIInspector::VisibleTexts(World& world) {
    std::vector<UITextInfo> out;
    for (UIRoot* root : UIRoot::All(world)) {
        const std::vector<UIWidget*> order = root->Layout();
        const UIRect screen = root->rect();
        const GameObject& rootObject = root->gameObject();
        // The root's child a widget belongs to: its screen.
        auto screenOf = [&rootObject](const GameObject* go) {
            for (const GameObject* p = go; p; p = ParentObject(*p))
                if (ParentObject(*p) == &rootObject)
                    return p;
            // The root object itself belongs to no screen.
            return static_cast<const GameObject*>(nullptr);
        };
        for (UIWidget* w : order) {
            const auto* label = dynamic_cast<const UILabel*>(w);
            if (!label || label->text.empty() || !w->isActiveAndEnabled())
                continue;
            const UIWidget::Cached& c = w->cached();
            if (c.alpha < 0.01f)
                continue;
            const glm::vec2 centre = uiframe::Apply(c.toRoot, c.ownRect.center());
            // The clip is tested here because a label need not be a hit target, so the hit test
            // below may find something else or nothing at its centre.
            if (!screen.Contains(centre) || (c.clipped && !c.clip.Contains(centre)))
                continue;
            const UIWidget* hit = UICamera::HitTest(*root, centre);
            // No hit means nothing that takes presses lies there, and the label is kept. So is one
            // whose hit is in its own screen, such as the button that carries it.
            if (hit && screenOf(&hit->gameObject()) != screenOf(&w->gameObject()))
                continue;
            UITextInfo info;
            info.name = w->gameObject().name();
            info.path = PathBelow(w->gameObject(), rootObject);
            info.text = label->text;
            info.uid = UidOf(w->gameObject(), rootObject);
            info.rect = uiframe::Bounds(uiframe::Corners(c.toRoot, c.ownRect));
            out.push_back(std::move(info));
        }
    }
    return out;
}

std::string UIInspector::HitName(UIRoot& root, const glm::vec2& virtualPoint) {
    // Called for its effect on the widgets' frames, so that the test sees changes made since the
    // last layout; the returned order is not needed.
    root.Layout();
    const UIWidget* hit = UICamera::HitTest(root, virtualPoint);
    return hit ? hit->gameObject().name() : std::string();
}

void UIInspector::Tap(InputState& input, const UIRoot& root, const glm::vec2& virtualPoint,
                      std::int64_t fingerId) {
    // Input works in screen pixels: at a scale of 1.5, the point (100, 200) becomes (150, 300).
    // Both ends of the touch use the same point, so there is no movement that could make it a
    // drag.
    const glm::vec2 screen = virtualPoint * root.scale();
    input.TouchDown(fingerId, screen);
    input.TouchUp(fingerId, screen);
}

} // namespace engine
