// The layout reader's parts, shared by engine/ui/UILayout.cpp (the node walk, the keys every
// widget has) and engine/ui/UILayoutWidgets.cpp (one set of steps per widget type). Not part
// of the widget kit's interface.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

class UILabel;
class UIProgressBar;
class UIScrollView;
class UISprite;
class UIWidget;

namespace layout_detail {

using nlohmann::json;

// The strict value readers; each failure names the node path and the key.
struct Values {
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
};

// The reader runs twice over the document: first with nothing built (every check that can
// fail happens then), then building. Each property is read by the same code both times.
struct Reader : Values {
    bool build = false;
    std::vector<std::function<void()>> fixups; // references, resolved once the tree exists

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

// One node being read: its document, its path, and the components made for it so far (all
// null while checking). A node's steps run in this order: its type's Make, the widget's
// geometry and look (types with a widget), the transform, its type's Read, the children,
// its type's Link (references into the children).
struct NodeReader : Values {
    Reader& reader;
    const json& j;
    const std::string& path;
    std::vector<const json*>& stack; // from the document root to this node
    GameObject* go;
    UIWidget* w = nullptr;
    UILabel* label = nullptr;
    UISprite* sprite = nullptr;
    UIProgressBar* bar = nullptr;
    UIScrollView* scroll = nullptr;

    NodeReader(Reader& r, const json& node, const std::string& nodePath, std::vector<const json*>& s,
               GameObject* object)
        : reader(r), j(node), path(nodePath), stack(s), go(object) {}

    // Every widget type (UILayout.cpp).
    void ReadGeometry();
    void ReadTransform();

    // The widget types' steps (UILayoutWidgets.cpp).
    void MakeRoot();
    void MakeCamera();
    void MakeWidget();
    void MakePanel(bool clipByDefault);
    void MakeLabel();
    void MakeSprite();
    void MakeTexture();
    void ReadLabel();
    void ReadSprite();
    void ReadButton();
    void ReadBar();
    void ReadInput();
    void ReadScrollView();
    void LinkBar();
    void LinkScrollView();
};

// A widget type of the format: its keys and its steps (null: none).
struct WidgetType {
    std::set<std::string> keys;
    bool hasWidget = true; // a UIWidget with geometry and look
    void (*make)(NodeReader&) = nullptr;
    void (*read)(NodeReader&) = nullptr;
    void (*link)(NodeReader&) = nullptr;
};

// Every type, by its name in the format.
const std::map<std::string, WidgetType>& WidgetTypes();

template <class T> T* Add(GameObject* go) {
    return go ? &go->AddComponent<T>() : nullptr;
}

} // namespace layout_detail
} // namespace engine
