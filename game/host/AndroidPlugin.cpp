/*
 * Forwards game requests to the host activity by method name. The dialog functions build an
 * argument list and go through CallPluginFunc, which turns a std::exception into a toast.
 */
#include "game/host/AndroidPlugin.h"

#include <exception>

void AndroidPlugin::CallPluginFunc(const std::string& functionName, const HostArgs& args) {
    if (!MainActivity)
        return;
    try {
        MainActivity->Call(functionName, args);
    } catch (const std::exception& e) {
        Log(e.what());
    }
}

void AndroidPlugin::Log(const std::string& message) {
    if (!MainActivity)
        return;
    try {
        // The activity is called directly, not through CallPluginFunc: that function reports
        // failures through Log, so a failing toast would recurse without end.
        MainActivity->Call("showToast", {message, 0});
    } catch (const std::exception&) {
        // A toast that cannot be shown has nowhere else to go.
    }
}

void AndroidPlugin::LogError(const std::string& message) {
    Log(message);
}

void AndroidPlugin::ShowExitMessage(const std::string& title, const std::string& content) {
    CallPluginFunc("showExitMessage", {title, content, Text("sys_ok")});
}

void AndroidPlugin::ShowForceUpgradeMessage(const std::string& title, const std::string& content) {
    CallPluginFunc("showUpgradeMessage", {BundleID(), title, content, Text("sys_ok"), StoreName()});
}

void AndroidPlugin::ShowOptionalUpgradeMessage(const std::string& title, const std::string& content) {
    // The arguments are matched by position, and this list carries two button captions where the
    // forced dialog has one.
    CallPluginFunc("showOptionalUpgradeMessage",
                   {BundleID(), title, content, Text("sys_upgrade"), Text("sys_continue"), StoreName()});
}
