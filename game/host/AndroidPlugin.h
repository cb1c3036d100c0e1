// The bridge to the host activity. Every game request becomes a call of a
// named host method; without an activity (another platform) calls are
// ignored. The host's answers arrive as named messages with one text.
#pragma once

#include "game/host/HostActivity.h"

#include <functional>
#include <string>

class AndroidPlugin {
public:
    static inline const char* StaticClass = "com.zorvangames.plugin.MainActivity";
    // The activity; none on platforms without a host.
    static inline HostActivity* MainActivity = nullptr;

    // Short toasts ("showToast" with duration 0); nothing without an activity.
    static void Log(const std::string& message);
    static void LogError(const std::string& message);

    static void ShowExitMessage(const std::string& title, const std::string& content);
    static void ShowForceUpgradeMessage(const std::string& title, const std::string& content);
    static void ShowOptionalUpgradeMessage(const std::string& title, const std::string& content);

    // Calls an instance method; an exception is shown as a toast.
    static void CallPluginFunc(const std::string& functionName, const HostArgs& args);

    // Texts the host dialogs need that come from other subsystems; the game
    // wires them at start (store name, bundle id, button captions).
    static inline std::function<std::string()> StoreName = [] { return std::string("GooglePlay"); };
    static inline std::function<std::string()> BundleID = [] { return std::string(); };
    static inline std::function<std::string(const char* dicKey)> Text = [](const char* key) {
        return std::string(key);
    };
};
