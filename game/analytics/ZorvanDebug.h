// The game's log. Information is emitted only while a game manager exists and
// its debug level is at least the message's level. Warnings and errors always
// reach the engine log, and during a run the log file in the data folder,
// whatever the level. In debug builds emitted messages are also short host toasts, at most
// one per ToastInterval. No call ever throws.
#pragma once

#include "game/analytics/DebugMODE.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class ZorvanDebug {
public:
    // The game manager's DebugMode: the manager points this at its own field
    // when it is created and clears it when it is destroyed. Null means there
    // is no game manager.
    static inline const DebugMODE* GameManagerDebugMode = nullptr;

    static void Log(const std::string& message);
    static void Log(const std::string& message, DebugMODE debugMode);
    static void LogWarning(const std::string& message);
    static void LogWarning(const std::string& message, DebugMODE debugMode);
    static void LogError(const std::string& message);
    static void LogError(const std::string& message, DebugMODE debugMode);

    // True when a message of this level would be emitted now.
    static bool IsEnabled(DebugMODE debugMode);
    // True when a game manager exists and its level is not NoDebug.
    static bool IsDebugBuild();

    // Set by the game manager for its run (tools and tests write no file unless they ask).
    static inline bool LogFileEnabled = false;
    static constexpr const char* LogFileName = "game.log";
    static constexpr std::uintmax_t MaxLogFileBytes = 1 << 20;
    static std::filesystem::path LogFilePath();
    // Seconds between two toasts; the clock is a steady one unless a test steps its own.
    static inline double ToastInterval = 1.0;
    static inline std::function<double()> Clock;
    static void ResetToastLimit();
};
