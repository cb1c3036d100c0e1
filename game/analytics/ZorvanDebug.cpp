/*
 * Filters messages by the game manager's debug level and passes them to a toast, the engine log
 * and the log file. The public calls all lead to Emit, which decides which of these outputs a
 * message reaches. The time of the last toast is shared by all messages, so one toast can hold
 * back the next whatever its source.
 */
#include "game/analytics/ZorvanDebug.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/host/AndroidPlugin.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Far enough in the past that the first toast passes the interval test even when the clock starts
// at 0.
double g_lastToast = -1e300;

// Warnings and errors are kept on the device whatever the level, so a player's report can
// come with them. The file is started afresh when it grows past its bound.
void AppendToFile(engine::LogLevel level, const std::string& message) {
    const std::filesystem::path path = ZorvanDebug::LogFilePath();
    std::error_code ec;
    // On error file_size returns the largest uintmax_t, which would pass the size test; the check
    // of ec, read after the call, keeps a missing file out of this branch.
    if (std::filesystem::file_size(path, ec) > ZorvanDebug::MaxLogFileBytes && !ec)
        std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << (level == engine::LogLevel::Error ? "[E] " : "[W] ") << message << "\n";
}

void Toast(const std::string& message) {
    // Toasts are for testers' debug builds, and never so many that they bury the game.
    if (!ZorvanDebug::IsDebugBuild())
        return;
    const double now = ZorvanDebug::Clock ? ZorvanDebug::Clock() : SteadySeconds();
    // Messages inside the interval are dropped, not queued: with 1.0 s and a toast at 10.0, one at
    // 10.4 is lost and one at 11.0 is shown.
    if (now - g_lastToast < ZorvanDebug::ToastInterval)
        return;
    g_lastToast = now;
    AndroidPlugin::Log(message);
}

void Emit(engine::LogLevel level, const std::string& message, DebugMODE debugMode) {
    const bool enabled = ZorvanDebug::IsEnabled(debugMode);
    const bool always = level != engine::LogLevel::Info;
    // Below the current level, information stops here, while warnings and errors go on to the log
    // and file but raise no toast.
    if (!enabled && !always)
        return;
    // Logging must never be the reason a caller fails.
    try {
        // Each output has its own try block, so a failing toast does not keep the message from the
        // log or the file.
        if (enabled)
            Toast(message);
    } catch (...) {
    }
    try {
        engine::Log::Write(level, message);
    } catch (...) {
    }
    try {
        if (always && ZorvanDebug::LogFileEnabled)
            AppendToFile(level, message);
    } catch (...) {
    }
}

} // namespace

std::filesystem::path ZorvanDebug::LogFilePath() {
    return engine::Paths::PersistentDataPath() / LogFileName;
}

void ZorvanDebug::ResetToastLimit() {
    g_lastToast = -1e300;
}

bool ZorvanDebug::IsEnabled(DebugMODE debugMode) {
    const DebugMODE* current = GameManagerDebugMode;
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
