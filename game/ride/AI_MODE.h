// Who drives a bike: the player's input, the computer driver, or a remotely fed pose.
#pragma once

enum class AI_MODE { Player = 0, AI = 1, Opponent = 2 };
