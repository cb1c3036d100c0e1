// The game's log: messages are emitted only while a game manager exists and
// its debug level is at least the message's level. Emitting shows the text as
// a short host toast and writes it to the engine log. No call ever throws.
#pragma once

#include "game/analytics/DebugMODE.h"

#include <string>

class ZorvanDebug {
public:
    // The game manager's DebugMode: the manager points this at its own field
    // when it is created and clears it when it is destroyed. Null means there
    // is no game manager, and nothing is printed.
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
};
