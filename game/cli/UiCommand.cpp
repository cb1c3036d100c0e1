// motocircuit ui: not available in this build yet.
#include "game/cli/Command.h"

#include <ostream>

int RunUiCommand(const CommandArgs&, CommandIO io) {
    io.err << "motocircuit ui: not available in this build\n";
    return ExitCode::Error;
}
