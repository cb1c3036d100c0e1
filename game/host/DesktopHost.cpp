/*
 * Writes host calls to the engine log in place of performing them. Toasts get their own short
 * form, other calls are rendered by Describe, and static calls return fixed answers.
 */
#include "game/host/DesktopHost.h"

#include "engine/core/Log.h"

// Renders a call as source-like text: method "f" with the arguments "a", 2 and true becomes f("a",
// 2, true). Quotes inside a string are not escaped.
std::string DesktopHost::Describe(const std::string& method, const HostArgs& args) {
    std::string text = method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            text += ", ";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The branches are chosen at compile time for each variant type, since
                // std::to_string does not accept a string. The bool case comes before it because
                // to_string would print 1 or 0.
                if constexpr (std::is_same_v<T, std::string>)
                    text += "\"" + v + "\"";
                else if constexpr (std::is_same_v<T, bool>)
                    text += v ? "true" : "false";
                else
                    text += std::to_string(v);
            },
            args[i]);
    }
    return text + ")";
}

void DesktopHost::Call(const std::string& method, const HostArgs& args) {
    // A toast without a leading string falls through to the general form, so std::get below cannot
    // throw.
    if (method == "showToast" && !args.empty() && std::holds_alternative<std::string>(args[0])) {
        engine::Log::Info("[toast] " + std::get<std::string>(args[0]));
        return;
    }
    engine::Log::Info("[host] " + Describe(method, args));
}

std::string DesktopHost::CallStaticText(const std::string& method, const HostArgs& args) {
    engine::Log::Info("[host] " + Describe(method, args));
    return {};
}

bool DesktopHost::CallStaticBool(const std::string&, const HostArgs&) {
    // A desktop grants every permission a phone would ask for.
    return true;
}
