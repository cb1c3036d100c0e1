/*
 * Filters messages by level and hands those that pass to both AndroidPlugin and the engine log.
 * The public log methods add a severity and end in Emit. The threshold is read through a pointer
 * on each call, so a changed level applies at once, and while the pointer is null nothing is
 * logged.
 */
#include "game/analytics/ZorvanDebug.h"

#include "engine/core/Log.h"
#include "game/host/AndroidPlugin.h"

namespace {

void Emit(engine::LogLevel level, const std::string& message, DebugMODE debugMode) {
    if (!ZorvanDebug::IsEnabled(debugMode))
        return;
    // Logging must never be the reason a caller fails.
    try {
        AndroidPlugin::Log(message);
    } catch (...) {
    }
    // A separate try, so that a failure in the plugin doesn't keep the message from the engine
    // log.
    try {
        engine::Log::Write(level, message);
    } catch (...) {
    }
}

} // namespace

bool ZorvanDebug::IsEnabled(DebugMODE debugMode) {
    const DebugMODE* current = GameManagerDebugMode;
    // At level 1 a DefaultDebug message passes and an ExtendedDebug one (2) doesn't.
    return current && static_cast<int>(*current) >= static_cast<int>(debugMode);
}

bool ZorvanDebug::IsDebugBuild() {
    const DebugMODE* current = GameManagerDebugMode;
    return current && *current != DebugMODE::NoDebug;
}

void ZorvanDebug::Log(const std::string& message) {
    Log(message, DebugMODE::DefaultDebug);
}
void ZorvanDebug::Log(const std::string& message, DebugMODE debugMode) {
    Emit(engine::LogLevel::Info, message, debugMode);
}
void ZorvanDebug::LogWarning(const std::string& message) {
    LogWarning(message, DebugMODE::DefaultDebug);
}
void ZorvanDebug::LogWarning(const std::string& message, DebugMODE debugMode) {
    Emit(engine::LogLevel::Warning, message, debugMode);
}
void ZorvanDebug::LogError(const std::string& message) {
    LogError(message, DebugMODE::DefaultDebug);
}
void ZorvanDebug::LogError(const std::string& message, DebugMODE debugMode) {
    Emit(engine::LogLevel::Error, message, debugMode);
}
