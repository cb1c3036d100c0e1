// The widget types of the layout format, each with its keys and its steps (the order of the
// steps is in UILayoutReader.h).
#include "engine/ui/UILayoutReader.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

#include <utility>

namespace engine::layout_detail {

// --- components made before the geometry, with their own keys ---

void NodeReader::MakeRoot() {
    // Add returns null while the document is being checked, because no object exists then. The
    // steps below therefore read and validate each key first and test the component only before
    // storing. Moving a read inside the null test would hide a bad value from the checking pass,
    // and it would throw halfway through building instead.
    auto* root = Add<UIRoot>(go);
    if (auto it = j.find("virtualSize"); it != j.end()) {
        const auto v = Vec<2>(*it, path, "virtualSize");
        // The bounds are tested on the floats before the casts below, which truncate: 1280.7
        // becomes 1280. The lower bound of 1 keeps either side from becoming 0, while 0.5 is
        // refused here. Vec has already rejected values that are not finite.
        if (v[0] < 1 || v[1] < 1 || v[0] > 16384 || v[1] > 16384)
            Fail(path, "'virtualSize' must be between 1 and 16384");
        if (root) {
            root->virtualWidth = static_cast<int>(v[0]);
            root->virtualHeight = static_cast<int>(v[1]);
        }
    }
    if (auto it = j.find("scaleMode"); it != j.end()) {
        // Enum matches names exactly, so "FitHeight" fails where "fitHeight" is accepted, and its
        // message lists the permitted names. Without the key, the component keeps its own default.
        const auto m = Enum<UIScaleMode>(*it, path, "scaleMode",
                                         {{"fitHeight", UIScaleMode::FitHeight},
                                          {"fitWidth", UIScaleMode::FitWidth},
                                          {"fitInside", UIScaleMode::FitInside}});
        if (root)
            root->scaleMode = m;
    }
}

void NodeReader::MakeCamera() {
    auto* cam = Add<UICamera>(go);
    if (auto it = j.find("dragThreshold"); it != j.end()) {
        // Both ends of the range are accepted, so a threshold of 0 is valid.
        const float v = Number(*it, path, "dragThreshold", 0.0f, 1000.0f);
        if (cam)
            cam->dragThreshold = v;
    }
    if (auto it = j.find("touchDragThreshold"); it != j.end()) {
        const float v = Number(*it, path, "touchDragThreshold", 0.0f, 1000.0f);
        if (cam)
            cam->touchDragThreshold = v;
    }
}

void NodeReader::MakeWidget() {
    // Bars use this step too: UIProgressBar is a plain component, not a widget, so its object
    // needs a separate UIWidget for the geometry step to fill in through w.
    w = Add<UIWidget>(go);
}

void NodeReader::MakePanel(bool clipByDefault) {
    // The local pointer keeps the panel's own type for clipping, while w gives the shared geometry
    // step the same component as a UIWidget.
    auto* panel = Add<UIPanel>(go);
    w = panel;
    // An explicit key beats the type's default: a scrollview clips unless it says "clip": false, a
    // panel does not clip unless it says true.
    bool clip = clipByDefault;
    if (auto it = j.find("clip"); it != j.end())
        clip = Bool(*it, path, "clip");
    if (panel)
        panel->clipping = clip;
}

void NodeReader::MakeLabel() {
    // Both pointers refer to one component: w serves the geometry step common to widget types,
    // label serves ReadLabel and ReadInput later.
    w = label = Add<UILabel>(go);
}

void NodeReader::MakeSprite() {
    // For a button this must be the sprite on the same object, since ReadButton copies its name
    // and colour.
    w = sprite = Add<UISprite>(go);
}

void NodeReader::MakeTexture() {
    auto* tex = Add<UITexture>(go);
    w = tex;
    if (auto it = j.find("uvRect"); it != j.end()) {
        // The four numbers are stored in document order and only have to be finite, so values
        // outside 0..1 are accepted.
        const auto v = Vec<4>(*it, path, "uvRect");
        if (tex)
            tex->uvRect = {v[0], v[1], v[2], v[3]};
    }
}

// --- keys read after the transform ---

void NodeReader::ReadLabel() {
    if (auto it = j.find("text"); it != j.end()) {
        // An empty text is allowed, unlike an empty font name below. The string is a local copy,
        // so it can be moved into the label without touching the document, which is read twice.
        std::string t = String(*it, path, "text");
        if (label)
            label->text = std::move(t);
    }
    if (auto it = j.find("font"); it != j.end()) {
        std::string f = String(*it, path, "font");
        // Only emptiness is tested here; whether a font of that name can be loaded is not part of
        // the layout check.
        if (f.empty())
            Fail(path, "'font' must not be empty");
        if (label)
            label->font = std::move(f);
    }
    if (auto it = j.find("fontSize"); it != j.end()) {
        const float s = Number(*it, path, "fontSize", 1.0f, 1000.0f);
        if (label)
            label->fontSize = s;
    }
    if (auto it = j.find("align"); it != j.end()) {
        const auto a = Enum<TextAlign>(
            *it, path, "align",
            {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
        if (label)
            label->alignment = a;
    }
    if (auto it = j.find("valign"); it != j.end()) {
        const auto a = Enum<UIVerticalAlign>(*it, path, "valign",
                                             {{"top", UIVerticalAlign::Top},
                                              {"middle", UIVerticalAlign::Middle},
                                              {"bottom", UIVerticalAlign::Bottom}});
        if (label)
            label->verticalAlignment = a;
    }
    if (auto it = j.find("wrap"); it != j.end()) {
        const bool b = Bool(*it, path, "wrap");
        if (label)
            label->wrap = b;
    }
    if (auto it = j.find("rtl"); it != j.end()) {
        const bool b = Bool(*it, path, "rtl");
        if (label)
            label->rightToLeft = b;
    }
    if (auto it = j.find("lineSpacing"); it != j.end()) {
        // The bounds are inclusive even for 0.1: the number is narrowed to float before the
        // comparison, so it equals 0.1f exactly.
        const float s = Number(*it, path, "lineSpacing", 0.1f, 10.0f);
        if (label)
            label->lineSpacing = s;
    }
}

// Shared by sprites and buttons. For a button it has to run before ReadButton, which takes the
// sprite name set here as the button's normal sprite.
void NodeReader::ReadSprite() {
    if (auto it = j.find("sprite"); it != j.end()) {
        std::string s = String(*it, path, "sprite");
        if (sprite)
            sprite->spriteName = std::move(s);
    }
    if (auto it = j.find("spriteType"); it != j.end()) {
        const auto t = Enum<UISpriteType>(*it, path, "spriteType",
                                          {{"simple", UISpriteType::Simple},
                                           {"sliced", UISpriteType::Sliced},
                                           {"filled", UISpriteType::Filled}});
        if (sprite)
            sprite->type = t;
    }
    if (auto it = j.find("fillDirection"); it != j.end()) {
        const auto d = Enum<UIFillDirection>(*it, path, "fillDirection",
                                             {{"horizontal", UIFillDirection::Horizontal},
                                              {"vertical", UIFillDirection::Vertical},
                                              {"radial", UIFillDirection::Radial360}});
        if (sprite)
            sprite->fillDirection = d;
    }
    if (auto it = j.find("fillAmount"); it != j.end()) {
        // Out of range values are an error here rather than being clamped, so 1.2 stops the layout
        // during the checking pass.
        const float f = Number(*it, path, "fillAmount", 0.0f, 1.0f);
        if (sprite)
            sprite->fillAmount = f;
    }
    if (auto it = j.find("invertFill"); it != j.end()) {
        const bool b = Bool(*it, path, "invertFill");
        if (sprite)
            sprite->invertFill = b;
    }
    if (auto it = j.find("flip"); it != j.end()) {
        const auto f = Enum<UIFlip>(*it, path, "flip",
                                    {{"none", UIFlip::None},
                                     {"horizontal", UIFlip::Horizontal},
                                     {"vertical", UIFlip::Vertical},
                                     {"both", UIFlip::Both}});
        if (sprite)
            sprite->flip = f;
    }
    if (auto it = j.find("borderScale"); it != j.end()) {
        const float s = Number(*it, path, "borderScale", 0.0f, 100.0f);
        if (sprite)
            sprite->borderScale = s;
    }
}

void NodeReader::ReadButton() {
    // The button sits beside the sprite that MakeSprite added, so when button is not null, sprite
    // is not null either.
    auto* button = Add<UIButton>(go);
    if (button && sprite)
        button->normalSprite = sprite->spriteName;
    // The sprite's colour was set in the look step, before this one. It is copied only when the
    // node gives "color"; otherwise the button keeps its own default. An explicit "defaultColor"
    // is read further down and wins: with "color" red and "defaultColor" green, defaultColor ends
    // up green.
    if (button && j.contains("color"))
        button->defaultColor = sprite->color;
    // Each key is paired with a pointer to the member it fills, so one loop handles them. A new
    // string key needs a row here and an entry in kButton, or the strict key check will refuse it.
    const std::pair<const char*, std::string UIButton::*> sprites[] = {
        {"hoverSprite", &UIButton::hoverSprite},
        {"pressedSprite", &UIButton::pressedSprite},
        {"disabledSprite", &UIButton::disabledSprite},
        {"clickSound", &UIButton::clickSound}};
    for (const auto& [key, member] : sprites)
        if (auto it = j.find(key); it != j.end()) {
            std::string s = String(*it, path, key);
            if (button)
                button->*member = std::move(s);
        }
    const std::pair<const char*, glm::vec4 UIButton::*> colors[] = {
        {"defaultColor", &UIButton::defaultColor},
        {"hoverColor", &UIButton::hoverColor},
        {"pressedColor", &UIButton::pressedColor},
        {"disabledColor", &UIButton::disabledColor}};
    // Runs after the copy from the sprite above, so that "defaultColor" can override it. Keys that
    // are absent leave their member as it was.
    for (const auto& [key, member] : colors)
        if (auto it = j.find(key); it != j.end()) {
            const glm::vec4 c = Color(*it, path, key);
            if (button)
                button->*member = c;
        }
    if (auto it = j.find("enabled"); it != j.end()) {
        // Goes through the setter instead of a field, and comes last, when the button's sprites
        // and colours are already in place.
        const bool b = Bool(*it, path, "enabled");
        if (button)
            button->SetIsEnabled(b);
    }
}

// The bar (made by the type's read step) and its keys.
void NodeReader::ReadBar() {
    // Foreground and thumb are still null at this point, since they are linked after the tree
    // exists. The value is only stored now; the UpdateLook call in LinkBar's fixups carries it to
    // them.
    if (auto it = j.find("value"); it != j.end()) {
        const float v = Number(*it, path, "value", 0.0f, 1.0f);
        if (bar)
            bar->SetValue(v);
    }
    if (auto it = j.find("direction"); it != j.end()) {
        const auto d = Enum<UIBarDirection>(*it, path, "direction",
                                            {{"leftToRight", UIBarDirection::LeftToRight},
                                             {"rightToLeft", UIBarDirection::RightToLeft},
                                             {"bottomToTop", UIBarDirection::BottomToTop},
                                             {"topToBottom", UIBarDirection::TopToBottom}});
        if (bar)
            bar->fillDirection = d;
    }
    if (auto it = j.find("steps"); it != j.end()) {
        // Integer accepts whole numbers up to 1000000 in size, and the test below removes the
        // negative ones, leaving 0..1000000. A number written as 5.0 is refused, because JSON
        // reads it as a float.
        const int s = Integer(*it, path, "steps");
        if (s < 0)
            Fail(path, "'steps' must not be negative");
        // The bar is held as its base type, so the cast recovers the slider. It gives null for
        // another kind of bar and also for the null bar of the checking pass, which makes a
        // separate null test unnecessary.
        if (auto* slider = dynamic_cast<UISlider*>(bar))
            slider->numberOfSteps = s;
    }
    if (auto it = j.find("barSize"); it != j.end()) {
        const float s = Number(*it, path, "barSize", 0.0f, 1.0f);
        // Same pattern as "steps": the result is null unless a scroll bar was really made.
        if (auto* sb = dynamic_cast<UIScrollBar*>(bar))
            sb->barSize = s;
    }
}

void NodeReader::ReadInput() {
    auto* input = Add<UIInput>(go);
    // The input edits the label on its own object, made by MakeLabel. The pointer is borrowed, and
    // both components belong to the same object.
    if (input)
        input->label = label;
    if (auto it = j.find("defaultText"); it != j.end()) {
        std::string t = String(*it, path, "defaultText");
        if (input)
            input->defaultText = std::move(t);
    }
    if (auto it = j.find("limit"); it != j.end()) {
        const int l = Integer(*it, path, "limit");
        if (l < 0)
            Fail(path, "'limit' must not be negative");
        if (input)
            input->characterLimit = l;
    }
}

void NodeReader::ReadScrollView() {
    // Added beside the panel that MakePanel made, which does the clipping. The pointer is kept in
    // scroll because LinkScrollView needs it after the children are read.
    scroll = Add<UIScrollView>(go);
    if (auto it = j.find("movement"); it != j.end()) {
        const auto m = Enum<UIScrollMovement>(*it, path, "movement",
                                              {{"horizontal", UIScrollMovement::Horizontal},
                                               {"vertical", UIScrollMovement::Vertical},
                                               {"both", UIScrollMovement::Both}});
        if (scroll)
            scroll->movement = m;
    }
}

// --- references into the children ---

void NodeReader::LinkBar() {
    for (const char* key : {"foreground", "thumb"})
        if (auto it = j.find(key); it != j.end()) {
            // The first letter is enough to tell the two keys apart: 't' for "thumb", 'f' for
            // "foreground".
            const bool thumb = key[0] == 't';
            // The bar pointer is captured by value because the lambda runs once the whole tree is
            // built, when this NodeReader may be gone. Capturing this would leave it reading a
            // dead object. In the checking pass bar is null, but the lambda is never queued.
            reader.Reference(*it, path, key, stack, go, [bar = bar, thumb](GameObject& target) {
                (thumb ? bar->thumb : bar->foreground) = target.GetComponent<UIWidget>();
                // Applies the stored value to the newly linked widget at once, instead of waiting
                // for the bar's next Update.
                bar->UpdateLook();
            });
        }
}

void NodeReader::LinkScrollView() {
    if (auto it = j.find("content"); it != j.end()) {
        const std::string ref = String(*it, path, "content");
        if (ref.find('/') != std::string::npos || ref == "..")
            Fail(path, "'content' must name a direct child");
        // The final false lifts the requirement for a widget: the content is stored as a
        // GameObject, so a node of type "empty" can hold the scrolled items.
        reader.Reference(
            *it, path, "content", stack, go,
            [scroll = scroll](GameObject& target) { scroll->content = &target; }, false);
    }
    for (const char* key : {"horizontalBar", "verticalBar"})
        if (auto it = j.find(key); it != j.end()) {
            // Looked up in the JSON rather than among the objects, so a wrong type is caught
            // before anything is built. The bar need not be a child: for "../bar" FindJson drops
            // this node from its copy of the stack and searches the parent's children. A missing
            // target passes the test below and is reported by Reference, which has the fitting
            // message.
            const json* target = FindJson(stack, String(*it, path, key));
            if (target && target->value("type", std::string()) != "scrollbar")
                Fail(path, std::string("'") + key + "' must name a scrollbar");
            // 'v' selects the vertical bar, 'h' the horizontal one.
            const bool vertical = key[0] == 'v';
            reader.Reference(*it, path, key, stack, go, [scroll = scroll, vertical](GameObject& target) {
                (vertical ? scroll->verticalScrollBar : scroll->horizontalScrollBar) =
                    target.GetComponent<UIScrollBar>();
            });
        }
}

// --- the types ---

namespace {

// Keys accepted by every type, with or without a widget. MakeTypes copies these sets during the
// first WidgetTypes call, so that call must come after this file's static initialisation.
const std::set<std::string> kCommon = {"name", "type", "active", "position", "rotation", "scale", "children"};
// Added for the types whose hasWidget is true; on an "empty", "root" or "camera" node these keys
// count as unknown.
const std::set<std::string> kWidget = {"anchors", "at",    "offset", "size",    "pivot",
                                       "depth",   "alpha", "color",  "collider"};
const std::set<std::string> kLabel = {"text",   "font", "fontSize", "align",
                                      "valign", "wrap", "rtl",      "lineSpacing"};
const std::set<std::string> kSprite = {"sprite",     "spriteType", "fillDirection", "fillAmount",
                                       "invertFill", "flip",       "borderScale"};
const std::set<std::string> kButton = {"hoverSprite",   "pressedSprite", "disabledSprite",
                                       "defaultColor",  "hoverColor",    "pressedColor",
                                       "disabledColor", "clickSound",    "enabled"};
// The keys common to the three bar types. "steps" and "barSize" are added separately for the one
// type that has each.
const std::set<std::string> kBar = {"value", "direction", "foreground", "thumb"};

// Builds the union of the key groups. They are passed as pointers because an initializer_list of
// sets would copy each one first. A label, for example, gets 7 common, 9 widget and 8 label keys,
// 24 in total; a key present twice would simply merge.
std::set<std::string> Join(std::initializer_list<const std::set<std::string>*> parts,
                           std::set<std::string> extra = {}) {
    std::set<std::string> s = std::move(extra);
    for (auto* p : parts)
        s.insert(p->begin(), p->end());
    return s;
}

// The steps are lambdas without captures, since WidgetType stores plain function pointers. Fields
// left off the end of an entry stay null, meaning the type has no such step. A new type needs its
// keys and its steps here together: a key that is listed but not read would be accepted and
// silently ignored.
std::map<std::string, WidgetType> MakeTypes() {
    std::map<std::string, WidgetType> t;
    // Has no steps of its own and no widget, so Reference refuses it as a target unless the caller
    // waives the widget.
    t["empty"] = {kCommon, false};
    t["root"] = {Join({&kCommon}, {"virtualSize", "scaleMode"}), false, [](NodeReader& n) { n.MakeRoot(); }};
    t["camera"] = {Join({&kCommon}, {"dragThreshold", "touchDragThreshold"}), false,
                   [](NodeReader& n) { n.MakeCamera(); }};
    t["widget"] = {Join({&kCommon, &kWidget}), true, [](NodeReader& n) { n.MakeWidget(); }};
    t["panel"] = {Join({&kCommon, &kWidget}, {"clip"}), true, [](NodeReader& n) { n.MakePanel(false); }};
    t["label"] = {Join({&kCommon, &kWidget, &kLabel}), true, [](NodeReader& n) { n.MakeLabel(); },
                  [](NodeReader& n) { n.ReadLabel(); }};
    t["sprite"] = {Join({&kCommon, &kWidget, &kSprite}), true, [](NodeReader& n) { n.MakeSprite(); },
                   [](NodeReader& n) { n.ReadSprite(); }};
    t["texture"] = {Join({&kCommon, &kWidget}, {"uvRect"}), true, [](NodeReader& n) { n.MakeTexture(); }};
    t["button"] = {Join({&kCommon, &kWidget, &kSprite, &kButton}), true,
                   [](NodeReader& n) { n.MakeSprite(); },
                   [](NodeReader& n) {
                       // The order matters: ReadButton copies the sprite name that ReadSprite has
                       // just stored.
                       n.ReadSprite();
                       n.ReadButton();
                   }};
    t["progressbar"] = {Join({&kCommon, &kWidget, &kBar}), true, [](NodeReader& n) { n.MakeWidget(); },
                        [](NodeReader& n) {
                            // The bar is added here rather than in the make step, which supplies
                            // the widget it works on. ReadBar expects bar to be set already, and
                            // LinkBar uses it again after the children.
                            n.bar = Add<UIProgressBar>(n.go);
                            n.ReadBar();
                        },
                        [](NodeReader& n) { n.LinkBar(); }};
    t["slider"] = {Join({&kCommon, &kWidget, &kBar}, {"steps"}), true, [](NodeReader& n) { n.MakeWidget(); },
                   [](NodeReader& n) {
                       // UISlider is stored through the UIProgressBar pointer, so ReadBar and
                       // LinkBar serve it unchanged.
                       n.bar = Add<UISlider>(n.go);
                       n.ReadBar();
                   },
                   [](NodeReader& n) { n.LinkBar(); }};
    t["scrollbar"] = {Join({&kCommon, &kWidget, &kBar}, {"barSize"}), true,
                      [](NodeReader& n) { n.MakeWidget(); },
                      [](NodeReader& n) {
                          n.bar = Add<UIScrollBar>(n.go);
                          n.ReadBar();
                      },
                      [](NodeReader& n) { n.LinkBar(); }};
    t["scrollview"] = {
        Join({&kCommon, &kWidget}, {"clip", "movement", "content", "horizontalBar", "verticalBar"}), true,
        [](NodeReader& n) { n.MakePanel(true); }, [](NodeReader& n) { n.ReadScrollView(); },
        [](NodeReader& n) { n.LinkScrollView(); }};
    t["input"] = {Join({&kCommon, &kWidget, &kLabel}, {"defaultText", "limit"}), true,
                  [](NodeReader& n) { n.MakeLabel(); },
                  [](NodeReader& n) {
                      // The label's own keys are applied before the input component is added to
                      // the object.
                      n.ReadLabel();
                      n.ReadInput();
                  }};
    return t;
}

} // namespace

const std::map<std::string, WidgetType>& WidgetTypes() {
    // Built on the first call and kept until the program ends, so callers may hold references to
    // its entries. Initialisation of a local static is thread safe, and the map is const
    // afterwards.
    static const std::map<std::string, WidgetType> types = MakeTypes();
    return types;
}

} // namespace engine::layout_detail
