// motocircuit track check FILE: reads and bakes a track file and reports its problems.
#pragma once

#include "game/cli/Command.h"

int RunTrackCommand(const CommandArgs& args, CommandIO io); // motocircuit track ...
