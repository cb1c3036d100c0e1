#include "engine/ui/UILayout.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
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

using nlohmann::json;

namespace engine {

namespace {

// The reader runs twice over the document: first with nothing built (every check that can
// fail happens then), then building. Each property is read by the same code both times.
struct Reader {
    bool build = false;
    std::vector<std::function<void()>> fixups; // references, resolved once the tree exists

    [[noreturn]] static void Fail(const std::string& path, const std::string& what) {
        throw std::runtime_error(path + ": " + what);
    }

    static float Number(const json& v, const std::string& path, const char* key) {
        if (!v.is_number())
            Fail(path, std::string("'") + key + "' must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d))
            Fail(path, std::string("'") + key + "' must be finite");
        return static_cast<float>(d);
    }
    static float Number(const json& v, const std::string& path, const char* key, float lo, float hi) {
        const float f = Number(v, path, key);
        if (f < lo || f > hi) {
            std::ostringstream s;
            s << "'" << key << "' must be between " << lo << " and " << hi;
            Fail(path, s.str());
        }
        return f;
    }
    static int Integer(const json& v, const std::string& path, const char* key) {
        if (!v.is_number_integer())
            Fail(path, std::string("'") + key + "' must be a whole number");
        const auto i = v.get<long long>();
        if (i < -1000000 || i > 1000000)
            Fail(path, std::string("'") + key + "' is out of range");
        return static_cast<int>(i);
    }
    static bool Bool(const json& v, const std::string& path, const char* key) {
        if (!v.is_boolean())
            Fail(path, std::string("'") + key + "' must be true or false");
        return v.get<bool>();
    }
    static std::string String(const json& v, const std::string& path, const char* key) {
        if (!v.is_string())
            Fail(path, std::string("'") + key + "' must be a string");
        return v.get<std::string>();
    }
    template <std::size_t N>
    static std::array<float, N> Vec(const json& v, const std::string& path, const char* key) {
        if (!v.is_array() || v.size() != N)
            Fail(path, std::string("'") + key + "' must be an array of " + std::to_string(N) + " numbers");
        std::array<float, N> out{};
        for (std::size_t i = 0; i < N; ++i)
            out[i] = Number(v[i], path, key);
        return out;
    }
    static glm::vec4 Color(const json& v, const std::string& path, const char* key) {
        const std::string bad =
            std::string("'") + key + "' must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
                Fail(path, bad);
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int value = 0;
                for (int k = 1; k <= 2; ++k) {
                    const char ch = s[i + static_cast<std::size_t>(k)];
                    int d = -1;
                    if (ch >= '0' && ch <= '9')
                        d = ch - '0';
                    else if (ch >= 'a' && ch <= 'f')
                        d = ch - 'a' + 10;
                    else if (ch >= 'A' && ch <= 'F')
                        d = ch - 'A' + 10;
                    if (d < 0)
                        Fail(path, bad);
                    value = value * 16 + d;
                }
                c[i / 2] = static_cast<float>(value) / 255.0f;
            }
            return {c[0], c[1], c[2], c[3]};
        }
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            Fail(path, bad);
        glm::vec4 c{1.0f};
        for (std::size_t i = 0; i < v.size(); ++i)
            c[static_cast<int>(i)] = Number(v[i], path, key, 0.0f, 1.0f);
        return c;
    }
    template <class E>
    static E Enum(const json& v, const std::string& path, const char* key,
                  const std::map<std::string, E>& names) {
        const std::string s = String(v, path, key);
        auto it = names.find(s);
        if (it == names.end()) {
            std::string all;
            for (const auto& [n, e] : names)
                all += (all.empty() ? "" : ", ") + n;
            Fail(path, std::string("'") + key + "' has no value \"" + s + "\" (one of: " + all + ")");
        }
        return it->second;
    }

    // --- references: "name/child" below the node, ".." for the parent ---
    static const json* FindJson(std::vector<const json*> stack, const std::string& ref) {
        std::stringstream ss(ref);
        std::string seg;
        while (std::getline(ss, seg, '/')) {
            if (seg.empty() || seg == ".")
                continue;
            if (seg == "..") {
                if (stack.size() < 2)
                    return nullptr;
                stack.pop_back();
                continue;
            }
            const json& node = *stack.back();
            const json* found = nullptr;
            if (auto it = node.find("children"); it != node.end() && it->is_array())
                for (const json& c : *it)
                    if (c.is_object() && c.value("name", std::string()) == seg) {
                        found = &c;
                        break;
                    }
            if (!found)
                return nullptr;
            stack.push_back(found);
        }
        return stack.back();
    }
    static GameObject* FindObject(GameObject* from, const std::string& ref) {
        std::stringstream ss(ref);
        std::string seg;
        GameObject* at = from;
        while (at && std::getline(ss, seg, '/')) {
            if (seg.empty() || seg == ".")
                continue;
            if (seg == "..") {
                at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr;
                continue;
            }
            Transform* t = at->transform().Find(seg);
            at = t ? &t->gameObject() : nullptr;
        }
        return at;
    }
    // Checks that `ref` names a node (of a type with a widget when `widget`), and, when
    // building, sets `apply` to run with the object once the tree exists.
    void Reference(const json& v, const std::string& path, const char* key,
                   const std::vector<const json*>& stack, GameObject* self,
                   std::function<void(GameObject&)> apply, bool needsWidget = true) {
        const std::string ref = String(v, path, key);
        const json* target = FindJson(stack, ref);
        if (!target)
            Fail(path, std::string("'") + key + "' names \"" + ref + "\", which is not in the layout");
        if (needsWidget && target->value("type", std::string()) == "empty")
            Fail(path, std::string("'") + key + "' names \"" + ref + "\", which has no widget");
        if (build)
            fixups.push_back([self, ref, apply = std::move(apply)] {
                if (GameObject* go = FindObject(self, ref))
                    apply(*go);
            });
    }

    // Returns the node's object (nullptr while checking).
    GameObject* Node(const json& j, const std::string& parentPath, GameObject* parent,
                     std::vector<const json*>& stack);
};

const std::set<std::string> kCommon = {"name", "type", "active", "position", "rotation", "scale", "children"};
const std::set<std::string> kWidget = {"anchors", "at",    "offset", "size",    "pivot",
                                       "depth",   "alpha", "color",  "collider"};
const std::set<std::string> kLabel = {"text",   "font", "fontSize", "align",
                                      "valign", "wrap", "rtl",      "lineSpacing"};
const std::set<std::string> kSprite = {"sprite",     "spriteType", "fillDirection", "fillAmount",
                                       "invertFill", "flip",       "borderScale"};
const std::set<std::string> kButton = {"hoverSprite",   "pressedSprite", "disabledSprite",
                                       "defaultColor",  "hoverColor",    "pressedColor",
                                       "disabledColor", "clickSound",    "enabled"};
const std::set<std::string> kBar = {"value", "direction", "foreground", "thumb"};

const std::map<std::string, std::set<std::string>> kTypes = [] {
    auto join = [](std::initializer_list<const std::set<std::string>*> parts,
                   std::set<std::string> extra = {}) {
        std::set<std::string> s = std::move(extra);
        for (auto* p : parts)
            s.insert(p->begin(), p->end());
        return s;
    };
    std::map<std::string, std::set<std::string>> t;
    t["empty"] = kCommon;
    t["root"] = join({&kCommon}, {"virtualSize", "scaleMode"});
    t["camera"] = join({&kCommon}, {"dragThreshold", "touchDragThreshold"});
    t["widget"] = join({&kCommon, &kWidget});
    t["panel"] = join({&kCommon, &kWidget}, {"clip"});
    t["label"] = join({&kCommon, &kWidget, &kLabel});
    t["sprite"] = join({&kCommon, &kWidget, &kSprite});
    t["texture"] = join({&kCommon, &kWidget}, {"uvRect"});
    t["button"] = join({&kCommon, &kWidget, &kSprite, &kButton});
    t["progressbar"] = join({&kCommon, &kWidget, &kBar});
    t["slider"] = join({&kCommon, &kWidget, &kBar}, {"steps"});
    t["scrollbar"] = join({&kCommon, &kWidget, &kBar}, {"barSize"});
    t["scrollview"] =
        join({&kCommon, &kWidget}, {"clip", "movement", "content", "horizontalBar", "verticalBar"});
    t["input"] = join({&kCommon, &kWidget, &kLabel}, {"defaultText", "limit"});
    return t;
}();

template <class T> T* Add(GameObject* go) {
    return go ? &go->AddComponent<T>() : nullptr;
}

GameObject* Reader::Node(const json& j, const std::string& parentPath, GameObject* parent,
                         std::vector<const json*>& stack) {
    if (!j.is_object())
        Fail(parentPath.empty() ? "layout" : parentPath, "a node must be a JSON object");
    const std::string where = parentPath.empty() ? "layout" : parentPath;
    if (!j.contains("name"))
        Fail(where, "a node has no \"name\"");
    const std::string name = String(j["name"], where, "name");
    if (name.empty() || name.find('/') != std::string::npos)
        Fail(where, "a node's name must be non-empty and contain no '/'");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (!j.contains("type"))
        Fail(path, "no \"type\"");
    const std::string type = String(j["type"], path, "type");
    auto typeIt = kTypes.find(type);
    if (typeIt == kTypes.end()) {
        std::string all;
        for (const auto& [n, keys] : kTypes)
            all += (all.empty() ? "" : ", ") + n;
        Fail(path, "unknown type \"" + type + "\" (one of: " + all + ")");
    }
    const std::set<std::string>& allowed = typeIt->second;
    for (const auto& [key, value] : j.items())
        if (!allowed.count(key))
            Fail(path, "unknown key \"" + key + "\" for a " + type);
    if (j.contains("anchors") && (j.contains("at") || j.contains("offset") || j.contains("size")))
        Fail(path, "\"anchors\" cannot be combined with \"at\", \"offset\" or \"size\"");

    GameObject* go = nullptr;
    if (build) {
        go = &parent->world().CreateObject(name, parent);
        if (j.contains("active") && !j["active"].get<bool>())
            go->SetActive(false);
    } else if (j.contains("active")) {
        Bool(j["active"], path, "active");
    }

    // --- components by type ---
    UIWidget* w = nullptr;
    UILabel* label = nullptr;
    UISprite* sprite = nullptr;
    UIProgressBar* bar = nullptr;
    const bool hasWidget = type != "empty" && type != "root" && type != "camera";
    if (type == "root") {
        auto* root = Add<UIRoot>(go);
        if (auto it = j.find("virtualSize"); it != j.end()) {
            const auto v = Vec<2>(*it, path, "virtualSize");
            if (v[0] < 1 || v[1] < 1 || v[0] > 16384 || v[1] > 16384)
                Fail(path, "'virtualSize' must be between 1 and 16384");
            if (root) {
                root->virtualWidth = static_cast<int>(v[0]);
                root->virtualHeight = static_cast<int>(v[1]);
            }
        }
        if (auto it = j.find("scaleMode"); it != j.end()) {
            const auto m = Enum<UIScaleMode>(*it, path, "scaleMode",
                                             {{"fitHeight", UIScaleMode::FitHeight},
                                              {"fitWidth", UIScaleMode::FitWidth},
                                              {"fitInside", UIScaleMode::FitInside}});
            if (root)
                root->scaleMode = m;
        }
    } else if (type == "camera") {
        auto* cam = Add<UICamera>(go);
        if (auto it = j.find("dragThreshold"); it != j.end()) {
            const float v = Number(*it, path, "dragThreshold", 0.0f, 1000.0f);
            if (cam)
                cam->dragThreshold = v;
        }
        if (auto it = j.find("touchDragThreshold"); it != j.end()) {
            const float v = Number(*it, path, "touchDragThreshold", 0.0f, 1000.0f);
            if (cam)
                cam->touchDragThreshold = v;
        }
    } else if (type == "widget" || type == "progressbar" || type == "slider" || type == "scrollbar") {
        w = Add<UIWidget>(go);
    } else if (type == "panel" || type == "scrollview") {
        auto* panel = Add<UIPanel>(go);
        w = panel;
        bool clip = type == "scrollview";
        if (auto it = j.find("clip"); it != j.end())
            clip = Bool(*it, path, "clip");
        if (panel)
            panel->clipping = clip;
    } else if (type == "label" || type == "input") {
        w = label = Add<UILabel>(go);
    } else if (type == "sprite" || type == "button") {
        w = sprite = Add<UISprite>(go);
    } else if (type == "texture") {
        auto* tex = Add<UITexture>(go);
        w = tex;
        if (auto it = j.find("uvRect"); it != j.end()) {
            const auto v = Vec<4>(*it, path, "uvRect");
            if (tex)
                tex->uvRect = {v[0], v[1], v[2], v[3]};
        }
    }

    // --- widget geometry and look ---
    if (hasWidget) {
        if (auto it = j.find("pivot"); it != j.end()) {
            const auto v = Vec<2>(*it, path, "pivot");
            if (w)
                w->pivot = {v[0], v[1]};
        }
        if (auto it = j.find("anchors"); it != j.end()) {
            if (it->is_string()) {
                if (it->get<std::string>() != "fill")
                    Fail(path, "'anchors' must be \"fill\" or an object of left, right, bottom and top");
                if (w) {
                    w->SetAnchors(0, 0, 1, 1);
                    w->SetOffsets(0, 0, 0, 0);
                }
            } else if (it->is_object()) {
                for (const auto& [edge, value] : it->items())
                    if (edge != "left" && edge != "right" && edge != "bottom" && edge != "top")
                        Fail(path, "unknown anchor edge \"" + edge + "\"");
                for (const char* edge : {"left", "right", "bottom", "top"}) {
                    if (!it->contains(edge))
                        Fail(path, std::string("'anchors' lacks \"") + edge + "\"");
                    const auto v = Vec<2>((*it)[edge], path, "anchors");
                    if (w) {
                        UIAnchor a{v[0], v[1]};
                        if (edge[0] == 'l')
                            w->leftAnchor = a;
                        else if (edge[0] == 'r')
                            w->rightAnchor = a;
                        else if (edge[0] == 'b')
                            w->bottomAnchor = a;
                        else
                            w->topAnchor = a;
                    }
                }
            } else {
                Fail(path, "'anchors' must be \"fill\" or an object of left, right, bottom and top");
            }
        } else {
            std::array<float, 2> at{0.5f, 0.5f}, offset{0.0f, 0.0f}, size{100.0f, 100.0f};
            if (auto it = j.find("at"); it != j.end())
                at = Vec<2>(*it, path, "at");
            if (auto it = j.find("offset"); it != j.end())
                offset = Vec<2>(*it, path, "offset");
            if (auto it = j.find("size"); it != j.end()) {
                size = Vec<2>(*it, path, "size");
                if (size[0] < 0 || size[1] < 0)
                    Fail(path, "'size' must not be negative");
            }
            if (w) {
                w->PlaceAt(at[0], at[1], size[0], size[1]);
                w->leftAnchor.absolute += offset[0];
                w->rightAnchor.absolute += offset[0];
                w->bottomAnchor.absolute += offset[1];
                w->topAnchor.absolute += offset[1];
            }
        }
        if (auto it = j.find("depth"); it != j.end()) {
            const int d = Integer(*it, path, "depth");
            if (w)
                w->depth = d;
        }
        if (auto it = j.find("alpha"); it != j.end()) {
            const float a = Number(*it, path, "alpha", 0.0f, 1.0f);
            if (w)
                w->alpha = a;
        }
        if (auto it = j.find("color"); it != j.end()) {
            const glm::vec4 c = Color(*it, path, "color");
            if (w)
                w->color = c;
        }
        if (auto it = j.find("collider"); it != j.end()) {
            const bool c = Bool(*it, path, "collider");
            if (w)
                w->raycastTarget = c;
        }
    }

    // --- transform ---
    if (auto it = j.find("position"); it != j.end()) {
        const auto v = Vec<2>(*it, path, "position");
        if (go)
            go->transform().SetLocalPosition({v[0], v[1], 0.0f});
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        const float deg = Number(*it, path, "rotation");
        if (go)
            go->transform().SetLocalRotation(glm::angleAxis(glm::radians(deg), glm::vec3(0, 0, 1)));
    }
    if (auto it = j.find("scale"); it != j.end()) {
        const auto v = Vec<2>(*it, path, "scale");
        if (go)
            go->transform().SetLocalScale({v[0], v[1], 1.0f});
    }

    // --- labels ---
    if (type == "label" || type == "input") {
        if (auto it = j.find("text"); it != j.end()) {
            std::string t = String(*it, path, "text");
            if (label)
                label->text = std::move(t);
        }
        if (auto it = j.find("font"); it != j.end()) {
            std::string f = String(*it, path, "font");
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
            const float s = Number(*it, path, "lineSpacing", 0.1f, 10.0f);
            if (label)
                label->lineSpacing = s;
        }
    }

    // --- sprites and buttons ---
    if (type == "sprite" || type == "button") {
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
    if (type == "button") {
        auto* button = Add<UIButton>(go);
        if (button && sprite)
            button->normalSprite = sprite->spriteName;
        if (button && j.contains("color"))
            button->defaultColor = sprite->color;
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
        for (const auto& [key, member] : colors)
            if (auto it = j.find(key); it != j.end()) {
                const glm::vec4 c = Color(*it, path, key);
                if (button)
                    button->*member = c;
            }
        if (auto it = j.find("enabled"); it != j.end()) {
            const bool b = Bool(*it, path, "enabled");
            if (button)
                button->SetIsEnabled(b);
        }
    }

    // --- bars ---
    if (type == "progressbar" || type == "slider" || type == "scrollbar") {
        if (type == "progressbar")
            bar = Add<UIProgressBar>(go);
        else if (type == "slider")
            bar = Add<UISlider>(go);
        else
            bar = Add<UIScrollBar>(go);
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
            const int s = Integer(*it, path, "steps");
            if (s < 0)
                Fail(path, "'steps' must not be negative");
            if (auto* slider = dynamic_cast<UISlider*>(bar))
                slider->numberOfSteps = s;
        }
        if (auto it = j.find("barSize"); it != j.end()) {
            const float s = Number(*it, path, "barSize", 0.0f, 1.0f);
            if (auto* sb = dynamic_cast<UIScrollBar*>(bar))
                sb->barSize = s;
        }
    }

    // --- text fields ---
    if (type == "input") {
        auto* input = Add<UIInput>(go);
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

    UIScrollView* scroll = type == "scrollview" ? Add<UIScrollView>(go) : nullptr;
    if (type == "scrollview") {
        if (auto it = j.find("movement"); it != j.end()) {
            const auto m = Enum<UIScrollMovement>(*it, path, "movement",
                                                  {{"horizontal", UIScrollMovement::Horizontal},
                                                   {"vertical", UIScrollMovement::Vertical},
                                                   {"both", UIScrollMovement::Both}});
            if (scroll)
                scroll->movement = m;
        }
    }

    // --- children, then the references into them ---
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array())
            Fail(path, "'children' must be an array");
        for (const json& child : *it) {
            stack.push_back(&child);
            Node(child, path, go, stack);
            stack.pop_back();
        }
    }
    if (type == "progressbar" || type == "slider" || type == "scrollbar") {
        for (const char* key : {"foreground", "thumb"})
            if (auto it = j.find(key); it != j.end()) {
                const bool thumb = key[0] == 't';
                Reference(*it, path, key, stack, go, [bar, thumb](GameObject& target) {
                    (thumb ? bar->thumb : bar->foreground) = target.GetComponent<UIWidget>();
                    bar->UpdateLook();
                });
            }
    }
    if (type == "scrollview") {
        if (auto it = j.find("content"); it != j.end()) {
            const std::string ref = String(*it, path, "content");
            if (ref.find('/') != std::string::npos || ref == "..")
                Fail(path, "'content' must name a direct child");
            Reference(
                *it, path, "content", stack, go, [scroll](GameObject& target) { scroll->content = &target; },
                false);
        }
        for (const char* key : {"horizontalBar", "verticalBar"})
            if (auto it = j.find(key); it != j.end()) {
                const json* target = FindJson(stack, String(*it, path, key));
                if (target && target->value("type", std::string()) != "scrollbar")
                    Fail(path, std::string("'") + key + "' must name a scrollbar");
                const bool vertical = key[0] == 'v';
                Reference(*it, path, key, stack, go, [scroll, vertical](GameObject& target) {
                    (vertical ? scroll->verticalScrollBar : scroll->horizontalScrollBar) =
                        target.GetComponent<UIScrollBar>();
                });
            }
    }
    return go;
}

} // namespace

GameObject& UILayout::Build(const json& document, GameObject& parent) {
    {
        Reader check;
        std::vector<const json*> stack{&document};
        check.Node(document, "", nullptr, stack);
    }
    Reader make;
    make.build = true;
    std::vector<const json*> stack{&document};
    GameObject* built = make.Node(document, "", &parent, stack);
    for (auto& fix : make.fixups)
        fix();
    return *built;
}

GameObject& UILayout::BuildFromText(std::string_view text, GameObject& parent,
                                    const std::string& sourceName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(sourceName + ": not valid JSON: " + e.what());
    }
    try {
        return Build(doc, parent);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(sourceName + ": " + e.what());
    }
}

GameObject& UILayout::BuildFromFile(const std::string& path, GameObject& parent) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot open the layout file");
    std::stringstream ss;
    ss << in.rdbuf();
    return BuildFromText(ss.str(), parent, path);
}

} // namespace engine
