// motocircuit race: one whole race of a mission, headless, printed as one JSON object.
#pragma once

#include "game/cli/Command.h"

int RunRaceCommand(const CommandArgs& args, CommandIO io); // motocircuit race ...
