// motocircuit: the game, and the tools built into it for content authors and
// support staff.
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/cli/Command.h"
#include "game/cli/GameScreens.h"
#include "game/cli/RaceCommand.h"
#include "game/cli/TrackCommand.h"

#include <iostream>
#include <string>

namespace {

// Turns the command line into one call of a Run...Command function and returns that function's
// result as the exit code. Leading options are consumed first, then the screens are installed,
// then the next word picks the command. The commands share the remaining arguments and one
// CommandIO over the standard streams.
constexpr const char* Usage = "usage: motocircuit [--data-dir DIR] [COMMAND ...]\n"
                              "commands:\n"
                              "  play                 start the game (the default)\n"
                              "  db check FILE        check a game database document\n"
                              "  race --mission UID --headless   run a race headless, print its result\n"
                              "  track check FILE     check a track file\n"
                              "  code encode|decode   invite codes of account numbers\n"
                              "  cipher encrypt|decrypt --pass-file FILE   the storage cipher\n"
                              "Each command takes --help. --data-dir sets the persistent data folder\n"
                              "(default: $MOTOCIRCUIT_DATA_DIR, else ~/.local/share/motocircuit).\n";

} // namespace

int main(int argc, char** argv) {
    CommandArgs args(argv + 1, argv + argc);
    while (!args.empty() && args[0].rfind("--", 0) == 0) {
        if (args[0] == "--help" || args[0] == "-h") {
            std::cout << Usage;
            return ExitCode::Ok;
        }
        // Without a value after it, --data-dir is not consumed here: the loop ends and the word
        // goes on to the play command.
        if (args[0] == "--data-dir" && args.size() > 1) {
            engine::Paths::SetPersistentDataPath(args[1]);
            args.erase(args.begin(), args.begin() + 2);
            continue;
        }
        break; // options of the default command
    }
    InstallGameScreens();
    CommandIO io{std::cin, std::cout, std::cerr};
    // A copy, because the erase below shifts the elements of args.
    const std::string command = args.empty() ? "play" : args[0];
    // Only a command name is removed; an option stays for play to read. "--data-dir D race
    // --headless" gives command "race" and args {"--headless"}.
    if (!args.empty() && args[0].rfind("--", 0) != 0)
        args.erase(args.begin());
    try {
        if (command == "play" || command.rfind("--", 0) == 0)
            return RunPlayCommand(args, io);
        if (command == "db")
            return RunDbCommand(args, io);
        if (command == "race")
            return RunRaceCommand(args, io);
        if (command == "track")
            return RunTrackCommand(args, io);
        if (command == "code")
            return RunCodeCommand(args, io);
        if (command == "cipher")
            return RunCipherCommand(args, io);
        if (command == "garage")
            return RunGarageCommand(args, io);
        if (command == "ui")
            return RunUiCommand(args, io);
    } catch (const std::exception& e) {
        // Covers exceptions thrown by the commands only; the option loop and InstallGameScreens
        // run outside the try.
        std::cerr << "motocircuit: " << e.what() << "\n";
        return ExitCode::Error;
    }
    // Reached only when no name matched, since each branch above returns.
    std::cerr << "motocircuit: unknown command '" << command << "'\n" << Usage;
    return ExitCode::Error;
}
