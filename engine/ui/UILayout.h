// Builds a widget tree under a GameObject from a JSON layout document (the format is in
// engine/ui/README.md). The reader is strict: an unknown widget type, key or enumeration
// value, a value of the wrong kind or out of range throws std::runtime_error naming the node
// path ("HUD/Top Container/lblLap: ..."), and nothing is created then (the whole document is
// checked before the first object is made).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;

class UILayout {
public:
    // The document's root node becomes a child of `parent`; returns it.
    static GameObject& Build(const nlohmann::json& document, GameObject& parent);
    // Parses JSON text first (a syntax error is a std::runtime_error with `sourceName`).
    static GameObject& BuildFromText(std::string_view text, GameObject& parent,
                                     const std::string& sourceName = "layout");
    // Reads a file; a missing file is a std::runtime_error naming it.
    static GameObject& BuildFromFile(const std::string& path, GameObject& parent);
};

} // namespace engine
