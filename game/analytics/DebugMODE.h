// The debug level of a build. Every log message carries a level; it is shown
// when the game manager's level is at least the message's level.
#pragma once

enum class DebugMODE { NoDebug = 0, DefaultDebug = 1, ExtendedDebug = 2 };
