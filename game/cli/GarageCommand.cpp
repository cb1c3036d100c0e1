// motocircuit garage: not available in this build yet.
#include "game/cli/Command.h"

#include <ostream>

int RunGarageCommand(const CommandArgs&, CommandIO io) {
    io.err << "motocircuit garage: not available in this build\n";
    return ExitCode::Error;
}
