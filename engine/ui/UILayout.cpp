/*
 * Turns a JSON document into a tree of objects under a parent, walking it twice with the same
 * recursive Node. The first walk has no parent and creates nothing, so a mistake in the document
 * is reported before any object exists; the second creates the objects and fills them in. Each
 * node is read in a fixed order: object, components, geometry, transform, the type's own keys,
 * children, links. Fixups run last, when the whole tree is there. The text and file entry points
 * lead into Build and put the source's name in front of its errors.
 */
#include "engine/ui/UILayout.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UILayoutReader.h"
#include "engine/ui/UIWidget.h"

using nlohmann::json;

namespace engine {

namespace layout_detail {

// Returns null in the checking walk, where `parent` is null as well. `stack` holds pointers into
// the document, from its top node down to this one, so the document must stay unchanged during the
// walk.
GameObject* Reader::Node(const json& j, const std::string& parentPath, GameObject* parent,
                         std::vector<const json*>& stack) {
    if (!j.is_object())
        Fail(parentPath.empty() ? "layout" : parentPath, "a node must be a JSON object");
    // Until the node's name is known, errors can only point at its parent, or at "layout" for the
    // top node.
    const std::string where = parentPath.empty() ? "layout" : parentPath;
    if (!j.contains("name"))
        Fail(where, "a node has no \"name\"");
    const std::string name = String(j["name"], where, "name");
    // The slash separates names in a path, so "Menu/Play" must mean Play inside Menu and nothing
    // else.
    if (name.empty() || name.find('/') != std::string::npos)
        Fail(where, "a node's name must be non-empty and contain no '/'");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (!j.contains("type"))
        Fail(path, "no \"type\"");
    const std::string type = String(j["type"], path, "type");
    const std::map<std::string, WidgetType>& types = WidgetTypes();
    auto typeIt = types.find(type);
    // The error lists the known types in the map's sorted order. Fail must not return here, since
    // typeIt is dereferenced below.
    if (typeIt == types.end()) {
        std::string all;
        for (const auto& [n, kind] : types)
            all += (all.empty() ? "" : ", ") + n;
        Fail(path, "unknown type \"" + type + "\" (one of: " + all + ")");
    }
    const WidgetType& kind = typeIt->second;
    const std::set<std::string>& allowed = kind.keys;
    // Keys are checked against the type's own set, so a misspelt "ofset" is an error instead of
    // being silently ignored.
    for (const auto& [key, value] : j.items())
        if (!allowed.count(key))
            Fail(path, "unknown key \"" + key + "\" for a " + type);
    // ReadGeometry looks at the other three keys only when "anchors" is absent, so a mixture would
    // lose them without a word.
    if (j.contains("anchors") && (j.contains("at") || j.contains("offset") || j.contains("size")))
        Fail(path, "\"anchors\" cannot be combined with \"at\", \"offset\" or \"size\"");

    GameObject* go = nullptr;
    if (build) {
        go = &parent->world().CreateObject(name, parent);
        // The value is read without a check because the first walk has already passed it through
        // Bool. The object is switched off before its components and children are added.
        if (j.contains("active") && !j["active"].get<bool>())
            go->SetActive(false);
    } else if (j.contains("active")) {
        Bool(j["active"], path, "active");
    }

    NodeReader node(*this, j, path, stack, go);
    // Components are made before the readers run, since those write to what the object already
    // has.
    if (kind.make)
        kind.make(node);
    if (kind.hasWidget)
        node.ReadGeometry();
    // Unlike the geometry, the transform is read for every type, with or without a widget.
    node.ReadTransform();
    if (kind.read)
        kind.read(node);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array())
            Fail(path, "'children' must be an array");
        for (const json& child : *it) {
            // The child is on top of the stack while its subtree is read and comes off before its
            // sibling goes on.
            stack.push_back(&child);
            Node(child, path, go, stack);
            stack.pop_back();
        }
    }
    // Runs after the children, so the type can connect itself to objects below it.
    if (kind.link)
        kind.link(node);
    return go;
}

// The widget's geometry (anchors, or a place, offset and size) and look.
void NodeReader::ReadGeometry() {
    // Here and below, values are parsed even when there is no widget to receive them; that is how
    // the checking walk finds bad ones. The pivot is set before PlaceAt is called further down.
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
                // Edges at 0 and 1 with no offsets make the widget cover its parent's whole
                // rectangle.
                w->SetAnchors(0, 0, 1, 1);
                w->SetOffsets(0, 0, 0, 0);
            }
        } else if (it->is_object()) {
            // This loop refuses extra edges and the next one refuses missing ones, so exactly the
            // four names are accepted.
            for (const auto& [edge, value] : it->items())
                if (edge != "left" && edge != "right" && edge != "bottom" && edge != "top")
                    Fail(path, "unknown anchor edge \"" + edge + "\"");
            for (const char* edge : {"left", "right", "bottom", "top"}) {
                if (!it->contains(edge))
                    Fail(path, std::string("'anchors' lacks \"") + edge + "\"");
                const auto v = Vec<2>((*it)[edge], path, "anchors");
                if (w) {
                    UIAnchor a{v[0], v[1]};
                    // The four names differ in their first letter, which is enough to pick the
                    // edge.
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
        // With none of the three keys given, the widget is 100 x 100 and placed at the middle of
        // its parent.
        std::array<float, 2> at{0.5f, 0.5f}, offset{0.0f, 0.0f}, size{100.0f, 100.0f};
        if (auto it = j.find("at"); it != j.end())
            at = Vec<2>(*it, path, "at");
        if (auto it = j.find("offset"); it != j.end())
            offset = Vec<2>(*it, path, "offset");
        if (auto it = j.find("size"); it != j.end()) {
            size = Vec<2>(*it, path, "size");
            // Zero is allowed; only negative sizes are refused.
            if (size[0] < 0 || size[1] < 0)
                Fail(path, "'size' must not be negative");
        }
        if (w) {
            w->PlaceAt(at[0], at[1], size[0], size[1]);
            // Added after PlaceAt, which sets the anchors. Opposite edges move by the same amount,
            // so the size is kept: an offset of [10, -20] shifts the widget 10 to the right and 20
            // down.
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
        // The range is part of the parsing, so an alpha of 1.5 fails in the checking walk.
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

// Layouts are flat: position and scale take two numbers, with z fixed at 0 and 1. Rotation is in
// degrees about z, where a positive angle turns x towards y, counter-clockwise with y up.
void NodeReader::ReadTransform() {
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
}

} // namespace layout_detail

GameObject& UILayout::Build(const json& document, GameObject& parent) {
    {
        // This reader and its stack end with the block, so the building walk starts with fresh
        // ones.
        layout_detail::Reader check;
        std::vector<const json*> stack{&document};
        check.Node(document, "", nullptr, stack);
    }
    layout_detail::Reader make;
    make.build = true;
    std::vector<const json*> stack{&document};
    GameObject* built = make.Node(document, "", &parent, stack);
    // Deferred until every node exists, so a fixup can reach objects that come later in the
    // document than the node that asked for it.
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
        // Needs its own handler because the JSON library's exceptions do not derive from
        // std::runtime_error, the type caught below.
        throw std::runtime_error(sourceName + ": not valid JSON: " + e.what());
    }
    try {
        return Build(doc, parent);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(sourceName + ": " + e.what());
    }
}

GameObject& UILayout::BuildFromFile(const std::string& path, GameObject& parent) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot open the layout file");
    std::stringstream ss;
    ss << in.rdbuf();
    // The path doubles as the source name, so errors in the document begin with the file they came
    // from.
    return BuildFromText(ss.str(), parent, path);
}

} // namespace engine
